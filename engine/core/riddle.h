#pragma once
// A behaviour that asks grown-ups a question before it lets them through. Walkthroughs and
// tests play a grown-up's answer through the real input path: they tap the objects it names.

#include <string>
#include <vector>

namespace eng {

class Riddle {
public:
    virtual ~Riddle() = default;
    /// The names of the objects to tap, in order, that answer the question showing now;
    /// empty while no question shows.
    virtual std::vector<std::string> answerTaps() const = 0;
};

}  // namespace eng
