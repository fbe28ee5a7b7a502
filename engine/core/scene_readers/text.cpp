/*
 * Fills a Text from its JSON object, with one setter for each accepted key. readKeys calls a
 * setter only for a key that is present, so fields the scene leaves out keep the values t came in
 * with.
 */
#include "engine/core/scene_readers/readers.h"

namespace eng::readers {

void textLabel(Text& t, const json& v, const Where& w) {
    readKeys(v, w, "text",
             {
                 {"text", [&](const json& x, const std::string& f) { t.text = text(x, w, f); }},
                 {"size",
                  [&](const json& x, const std::string& f) {
                      // The lower bound shuts out zero and negative sizes, while wrap below may be
                      // 0.
                      t.size = number(x, w, f, {0.01, 100});
                  }},
                 {"color", [&](const json& x, const std::string& f) { t.color = color(x, w, f); }},
                 {"wrap",
                  [&](const json& x, const std::string& f) {
                      t.wrap = number(x, w, f, {0, 1000});
                  }},
                 {"bold", [&](const json& x, const std::string& f) { t.bold = boolean(x, w, f); }},
                 {"backdrop", [&](const json& x, const std::string& f) { t.backdrop = boolean(x, w, f); }},
                 {"order", [&](const json& x, const std::string& f) { t.sortingOrder = integer(x, w, f); }},
                 {"align",
                  [&](const json& x, const std::string& f) {
                      t.align = text(x, w, f);
                      // The match is exact, so "Center" is refused like any other word.
                      if (t.align != "left" && t.align != "center" && t.align != "right")
                          w.fail(f, "expected left, center or right");
                  }},
             });
}

}  // namespace eng::readers
