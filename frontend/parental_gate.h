#pragma once
// Stands in front of everything that belongs to a grown-up (the parents' corner, the consent
// question, the end of a break, the store): a question a child who cannot read yet cannot
// answer, typed on a pad of ten digit keys. Four digits written as words ("seven, two,
// four, one") or a sum of round hundreds and tens with a four-digit answer, a new one each
// time the gate opens and after each wrong answer; three wrong answers close the gate. A
// random finger types a given four digits once in 10,000 answers. Holding, patting or sliding passes
// nothing: only the digits typed count, and the answer is checked once all are typed. Only a
// right answer calls `onPass` on `targetObject`. Nothing of the question is ever spoken.
// Each step is traced as `gate NAME ask|wrong|pass|closed`.
//
// The behaviour sits on an always-active object whose child "GatePanel" (inactive while
// closed) holds the board, "GateQuestion", "GateTyped", "GateNote", the keys "GateKey0" to
// "GateKey9" (Buttons calling `Key` with their digit) and the close button (`Cancel`). The keys
// are pointed at this gate when it starts, so the same panel serves under any name.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/core/riddle.h"

namespace frontend {

/// One question of the gate: what is shown, and the digits that answer it.
struct GateQuestion {
    std::string text;
    std::string answer;
};

/// A question drawn from `random`: four digits as words, or a sum of two multiples of ten from
/// 510 to 990 that comes to 1000 or more. Every answer is four digits long, and never one a
/// child would type by hammering one key or running along the pad (1111, 3456, 9876, 8901).
GateQuestion makeGateQuestion(eng::Random& random);

class ParentalGate : public eng::Script<ParentalGate>, public eng::Riddle {
public:
    eng::ObjectRef targetObject;
    std::string onPass;
    /// What the gate leads to, shown under the question ("" for nothing).
    std::string why;
    /// Wrong answers that close the gate.
    int tries = 3;

    static void operations(eng::Operations<ParentalGate>& ops);
    static void fields(eng::Fields<ParentalGate>& f);

    void Start() override;
    /// Opens the gate with a new question.
    void Ask();
    /// Closes it without passing.
    void Cancel();
    /// A digit key, 0 to 9.
    void Key(int digit);

    bool open() const;
    const GateQuestion& question() const { return m_question; }
    std::vector<std::string> answerTaps() const override;

private:
    eng::Object* part(const std::string& name) const;
    void newQuestion();
    void showTyped();
    void setText(const std::string& part, const std::string& text);
    void setNote(const std::string& text, bool wrong);
    /// Trace line `gate NAME what`: ask, wrong, pass, closed.
    void note(const char* what);
    void hide();

    GateQuestion m_question;
    std::string m_typed;
    int m_wrong = 0;
};

}  // namespace frontend
