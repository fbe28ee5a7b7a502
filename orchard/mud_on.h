#pragma once
// On the digger "Rambi": its digging animation calls mudon, mudoff, mudon1 and mudoff1 in
// that order. The spade goes in and squashes the hole, lifts a clod ("rmud"), throws it onto
// the first heap, goes in again and throws the second heap; a second later `newcall` praises
// the child, rewinds the animation and sends the digger on to the next spot.

#include "engine/core/behaviour.h"

namespace orchard {

class MudOn : public eng::Script<MudOn> {
public:
    static void operations(eng::Operations<MudOn>& ops);

    void mudon();
    void mudoff();
    void mudon1();
    void mudoff1();
    void newcall();
};

}  // namespace orchard
