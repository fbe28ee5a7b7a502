/*
 * Reads a camera's view height and background colour.
 */
#include "engine/core/scene_readers/readers.h"

namespace eng::readers {

void camera(Camera& c, const json& v, const Where& w) {
    readKeys(v, w, "camera",
             {
                 {"halfHeight",
                  [&](const json& x, const std::string& f) {
                      // The range starts at 0.01, not 0, so the view can't have a zero or negative
                      // height.
                      c.halfHeight = number(x, w, f, {0.01, 1000});
                  }},
                 {"background", [&](const json& x, const std::string& f) { c.background = color(x, w, f); }},
             });
}

}  // namespace eng::readers
