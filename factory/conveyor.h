#pragma once
// The conveyor line of the factory scenes, and the lookups of its controls. A line's gears are
// the children of "Gear", each turned by a looping tween of its own; its belts are the sprite
// animations "beltani" and, on the long lines (washing, filling, capping), "beltani1"; its motor
// is the sound "conveyersound". A name that finds nothing, or an object without what is asked
// of it, throws eng::MissingObject: the calling step stops there and the engine writes one
// `miss` line.

#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/object.h"
#include "shell/scene/scene_objects.h"

namespace eng {
class Button;
class World;
}  // namespace eng

namespace factory {

using shell::behaviourOf;
using shell::buttonOf;
using shell::enableCollider;

/// Resumes (or pauses) the looping tweens of every child of "Gear".
void turnGears(eng::World& world, bool on);
/// Plays (or stops) the sprite animation of the belt `belt`.
void runBelt(eng::World& world, std::string_view belt, bool on);
/// Plays (or stops) both belts of a long line, "beltani" then "beltani1".
void runBelts(eng::World& world, bool on);
/// A long line starts: "conveyersound" from its start, then the gears, then both belts.
void startConveyor(eng::World& world);
/// A long line stops: "conveyersound", then the gears, then both belts.
void stopConveyor(eng::World& world);

/// The bottle row "Bottels" rides the belt to local (x, y): a linear ride of `time` s after
/// `delay` s, which sends `arrived` to `script` when it stops.
void rideBottles(const eng::Object& script, float x, float y, float time, float delay, std::string arrived);

}  // namespace factory
