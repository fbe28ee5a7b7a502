/*
 * Reads sound sources and spoken prompts, and finds out how long their spoken lines last. Both
 * readers take the length from the Ogg Vorbis file under the sounds folder, but they differ when
 * it can't be had: a voiced source fails the load, while a prompt step reports an error and is
 * kept.
 */
#include "engine/core/ogg_length.h"
#include "engine/core/scene_readers/readers.h"
#include "engine/core/trace.h"

namespace eng::readers {

void sound(SoundSource& s, const json& v, const Where& w, const SceneFiles& files) {
    readKeys(v, w, "sound",
             {
                 {"clip", [&](const json& x, const std::string& f) { s.clip = text(x, w, f); }},
                 {"loop", [&](const json& x, const std::string& f) { s.loop = boolean(x, w, f); }},
                 {"playOnLoad", [&](const json& x, const std::string& f) { s.playOnLoad = boolean(x, w, f); }},
                 {"volume",
                  [&](const json& x, const std::string& f) {
                      s.volume = number(x, w, f, {0, 1});
                  }},
                 {"music", [&](const json& x, const std::string& f) { s.music = boolean(x, w, f); }},
                 {"voice", [&](const json& x, const std::string& f) { s.voice = boolean(x, w, f); }},
                 {"praise", [&](const json& x, const std::string& f) { s.praise = boolean(x, w, f); }},
             });
    // These rules compare several keys, so they wait until readKeys has finished and the order of
    // keys in the file doesn't matter.
    if (s.voice && (s.music || s.loop)) w.fail("sound.voice", "a spoken line neither loops nor streams as music");
    if (s.praise && !s.voice) w.fail("sound.praise", "a praise is a spoken line (\"voice\": true)");
    // files.sound is asked first, so it runs for every clip, voiced or not. Only a voiced clip
    // that it accepts goes on to be measured.
    if (!files.sound(s.clip, w) || !s.voice) return;
    // The voice queue knows when a line ends from its length.
    std::optional<double> secs = oggVorbisFileSeconds(files.root / "sounds" / s.clip);
    // The dereference below relies on fail not returning.
    if (!secs) w.fail("sound.clip", "a spoken line must be Ogg Vorbis: scenes/sounds/" + s.clip);
    s.seconds = static_cast<float>(*secs);
}

// "prompt": {"say": TEXT, "to": NAME | [NAME, ...], "order": N, "at": [X, Y]}, or a list of them.
void prompt(Prompt& p, const json& v, const Where& w, const SceneFiles& files) {
    // Reads one step; k is its place in the data, such as "prompt[1]", so an error can point to
    // "prompt[1].say".
    auto one = [&](const json& x, const std::string& k) {
        Prompt::Step step;
        readKeys(x, w, k,
                 {
                     {"say", [&](const json& y, const std::string& f) { step.say = text(y, w, f); }},
                     {"to",
                      [&](const json& y, const std::string& f) {
                          // A single name is stored as a list of one, so both forms end up alike.
                          if (y.is_string()) step.to.push_back(text(y, w, f));
                          else if (y.is_array())
                              for (const json& n : y) step.to.push_back(text(n, w, f));
                          else w.fail(f, "expected a name or a list of names");
                      }},
                     {"order", [&](const json& y, const std::string& f) { step.order = integer(y, w, f); }},
                     {"at", [&](const json& y, const std::string& f) { step.at = vec2(y, w, f); }},
                 });
        // Checked before the clip's name is derived, because that name comes from this text.
        if (step.say.empty()) w.fail(k + ".say", "a step needs its spoken instruction");
        std::string clip = Prompt::clipOf(step.say);
        // With no measurable file the step keeps its default seconds and is still added below.
        if (auto secs = oggVorbisFileSeconds(files.root / "sounds" / clip)) step.seconds = static_cast<float>(*secs);
        else
            files.trace.error(w.file + ": object '" + w.object + "': the line \"" + step.say +
                              "\" has no sound scenes/sounds/" + clip + " (tools/sounds/lines.txt)");
        p.steps.push_back(std::move(step));
    };
    // An empty list adds no steps.
    if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) one(v[i], "prompt[" + std::to_string(i) + "]");
    } else {
        one(v, "prompt");
    }
}

}  // namespace eng::readers
