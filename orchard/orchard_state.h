#pragma once
// What the behaviours of the orchard scene "farming" share: which spot is being dug or sown,
// then how many trees are watered, and which. A World-owned service (World::service<T>()),
// made on first use; the scene script sets every field at its own start, so a scene played
// again starts afresh. Main thread only.

namespace orchard {

struct OrchardState {
    /// The planting spot being dug or sown (1 to 3), then the number of trees watered.
    int mudcount = 0;
    /// Tree 1, 2 or 3 has been watered; the watering can's hint arrows follow them.
    bool tree1 = false;
    bool tree2 = false;
    bool tree3 = false;
};

}  // namespace orchard
