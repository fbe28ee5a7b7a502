/*
 * Puts a question on a panel and sends a message to another object once the right digits have been
 * typed. Ask clears the wrong count, draws a question and shows the panel; Key gathers digits
 * until there are as many as the answer has, then passes, asks anew or closes. These steps share
 * the current question, the digits typed and the wrong count. Whether the panel is active is the
 * gate's only record of being open.
 */
#include "frontend/parental_gate.h"

#include <array>

#include "engine/core/button.h"
#include "engine/core/components.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "shell/scene/scene_objects.h"

namespace frontend {

namespace {

constexpr std::array<const char*, 10> kWords = {"zero", "one", "two",   "three", "four",
                                                "five", "six", "seven", "eight", "nine"};
constexpr const char* kPanel = "GatePanel";
const eng::Color kInk{0.18f, 0.165f, 0.14f, 1};  // #2E2A24
const eng::Color kWrongInk{0.70f, 0.23f, 0.18f, 1};  // #B23A2E

/// Answers a child hammering one key or running along the pad would type.
bool tooEasy(const std::string& answer) {
    bool same = true, up = true, down = true;
    for (std::size_t i = 1; i < answer.size(); ++i) {
        int step = answer[i] - answer[i - 1];
        same = same && step == 0;
        // The wrap from 9 to 0 counts as one more step: 8901 goes +1, -9, +1 and is still a run
        // upwards.
        up = up && (step == 1 || step == -9);
        // The mirror case: 1098 goes -1, +9, -1.
        down = down && (step == -1 || step == 9);
    }
    return same || up || down;
}

GateQuestion drawQuestion(eng::Random& random) {
    GateQuestion q;
    if (random.range(0, 2) == 0) {
        // The first digit is never 0, so the number reads as four digits whichever way a
        // grown-up types it.
        int digits[4] = {random.range(1, 10), random.range(0, 10), random.range(0, 10), random.range(0, 10)};
        q.text = "Type ";
        for (int i = 0; i < 4; ++i) {
            if (i) q.text += ", ";
            q.text += kWords[static_cast<std::size_t>(digits[i])];
            q.answer += static_cast<char>('0' + digits[i]);
        }
        return q;
    }
    // Round tens, so a grown-up adds them in the head: 680 + 450.
    int a = 10 * random.range(51, 100);
    // The lower bound keeps the sum at four digits. With a = 510 it is 100 - 51 = 49, so b is at
    // least 490 and the sum at least 1000; with a = 990 it is 11, so b is at least 110. The
    // largest sum is 990 + 990 = 1980.
    int b = 10 * random.range(std::max(11, 100 - a / 10), 100);
    q.text = "What is " + std::to_string(a) + " + " + std::to_string(b) + "?";
    q.answer = std::to_string(a + b);
    return q;
}

}  // namespace

GateQuestion makeGateQuestion(eng::Random& random) {
    GateQuestion q;
    // Only the four-digit form can be turned down here: a sum starts with 1 and ends with 0, while
    // the runs from 1 are 1111, 1234 and 1098.
    do q = drawQuestion(random);
    while (tooEasy(q.answer));
    return q;
}

void ParentalGate::operations(eng::Operations<ParentalGate>& ops) {
    ops.add("Ask", &ParentalGate::Ask).add("Cancel", &ParentalGate::Cancel).add("Key", &ParentalGate::Key);
}

void ParentalGate::fields(eng::Fields<ParentalGate>& f) {
    f.add("targetObject", &ParentalGate::targetObject)
        .add("onPass", &ParentalGate::onPass)
        .add("why", &ParentalGate::why)
        .add("tries", &ParentalGate::tries, {1, 10});
}

eng::Object* ParentalGate::part(const std::string& name) const { return shell::findUnder(world(), object(), name); }

void ParentalGate::Start() {
    eng::ObjectRef self{object().id(), &world(), object().name()};
    for (int d = 0; d < 10; ++d)
        if (eng::Object* key = part("GateKey" + std::to_string(d)))
            if (auto* b = key->behaviour<eng::Button>()) b->targetObject = self;
    if (eng::Object* close = part("GateCancel"))
        if (auto* b = close->behaviour<eng::Button>()) b->targetObject = self;
}

bool ParentalGate::open() const {
    eng::Object* p = part(kPanel);
    return p && p->activeSelf();
}

void ParentalGate::setText(const std::string& name, const std::string& text) {
    if (eng::Object* o = part(name))
        if (auto* t = o->get<eng::Text>()) t->text = text;
}

// The colour is set on each call, so the red of a wrong answer does not linger at the next Ask.
void ParentalGate::setNote(const std::string& text, bool wrong) {
    setText("GateNote", text);
    if (eng::Object* o = part("GateNote"))
        if (auto* t = o->get<eng::Text>()) t->color = wrong ? kWrongInk : kInk;
}

void ParentalGate::newQuestion() {
    // m_question outlives the closing of the gate, so a reopened gate asks something else too.
    // Before the first question its answer is empty and matches no draw.
    GateQuestion q;
    // A new question each time: never the one just asked.
    do q = makeGateQuestion(world().random());
    while (q.answer == m_question.answer);
    m_question = q;
    m_typed.clear();
    setText("GateQuestion", m_question.text);
    showTyped();
}

void ParentalGate::showTyped() {
    std::string shown;
    for (std::size_t i = 0; i < m_question.answer.size(); ++i) {
        if (i) shown += "  ";
        // With 7241 asked and 72 typed, the label reads 7, 2 and two underscores.
        shown += i < m_typed.size() ? m_typed[i] : '_';
    }
    setText("GateTyped", shown);
}

void ParentalGate::note(const char* what) { world().trace().write("gate", object().name() + " " + what); }

void ParentalGate::Ask() {
    note("ask");
    m_wrong = 0;
    setNote(why, false);
    newQuestion();
    // Shown last, once the note and the question are in place.
    if (eng::Object* p = part(kPanel)) p->setActive(true);
}

void ParentalGate::Cancel() {
    // The trace line is written only if there was an open gate to close.
    if (open()) note("closed");
    hide();
}

void ParentalGate::hide() {
    m_typed.clear();
    if (eng::Object* p = part(kPanel)) p->setActive(false);
}

void ParentalGate::Key(int digit) {
    if (!open() || digit < 0 || digit > 9) return;
    m_typed += static_cast<char>('0' + digit);
    showTyped();
    if (m_typed.size() < m_question.answer.size()) return;
    if (m_typed == m_question.answer) {
        note("pass");
        // Closed before the message goes out, so whatever onPass starts finds the gate shut.
        hide();
        world().sendMessage(*targetObject, onPass);
        return;
    }
    note("wrong");
    // With tries = 3, two wrong answers each bring a new question and the third closes the gate.
    if (++m_wrong >= tries) {
        note("closed");
        hide();
        return;
    }
    setNote("Not quite. Here is another one.", true);
    newQuestion();
}

// The keys still to be tapped: GateKey4 and GateKey1 when 7241 is asked and 72 typed. A closed
// gate gives an empty list.
std::vector<std::string> ParentalGate::answerTaps() const {
    std::vector<std::string> keys;
    if (!open()) return keys;
    for (std::size_t i = m_typed.size(); i < m_question.answer.size(); ++i)
        keys.push_back(std::string("GateKey") + m_question.answer[i]);
    return keys;
}

}  // namespace frontend
