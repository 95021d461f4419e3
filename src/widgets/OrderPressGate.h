#pragma once
// One press, one order: the gate every order input runs its presses through
// (buttons, Enter, hot keys, ladder clicks).
//
// A press is taken only when no earlier press of the input is still in its
// checks and questions (their boxes run nested event loops, so buttons, keys
// and hot keys stay live) and, for a press on the same road (button, key) as
// the last, it is not the second press of that one's double click: made
// within the double-click time of that press's own mouse or key press (with
// confirmations off the first press of a double click has already sent its
// order when the second arrives, and the second is the same order). A press
// after a question was answered is a press of its own. While a
// press is held, Enter/Return/Space of a physical press begun before it
// (KeyPresses) are dropped for the whole application, so a held key answers
// none of the press's boxes, whichever window shows them. A held key is not
// a series of clicks: its repeats never reach the gate (the inputs and the
// hot-key filters act once per physical press).
#include <memory>

class OrderPressGate
{
public:
    // `owner` names the input in the log lines; it must outlive the gate.
    explicit OrderPressGate(const char* owner);
    ~OrderPressGate();
    OrderPressGate(const OrderPressGate&) = delete;
    OrderPressGate& operator=(const OrderPressGate&) = delete;

    // Held from a press to its last request. It keeps the gate's state
    // alive, so an input deleted under one of its boxes leaves nothing
    // dangling.
    class Hold
    {
    public:
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        friend class OrderPressGate;
        struct State;
        explicit Hold(std::shared_ptr<State> state);
        std::shared_ptr<State> m_state;
    };
    using Press = std::unique_ptr<Hold>;

    // A user's press on `road`: null (logged) while an order of the input is
    // in progress, or when it is the second click on the same road within the
    // double-click time of the last press taken (by the times of the mouse or
    // key presses they came from; for a press made in code, of the calls).
    Press press(const char* road);
    // The continuation of an earlier press, such as the answer it asked for:
    // null (logged) only while an order is in progress.
    Press resume(const char* road);

    bool busy() const;

private:
    std::shared_ptr<Hold::State> m_state;
};
