#pragma once

#include <functional>

// When the send panel asks the server for a forecast while the player edits a fleet: a change
// asks at most once per cooling period and never while an earlier ask awaits its answer; what
// changed in between goes out as soon as both are over; a settled fleet (a slider let go, a
// button) asks at once. An answer, or a refusal of the forecast, ends the wait. The panel owns
// the timer and the request; the throttle only decides.
class ForecastThrottle {
public:
    static constexpr double ESTIMATE_EVERY = 0.12; // seconds of cooling after a throttled ask

    // `ask` sends a forecast request and answers whether it went out (an open panel whose target
    // stands); `cool` starts the one-shot timer of ESTIMATE_EVERY that ends in `timer_ran_out`.
    ForecastThrottle(std::function<bool()> ask, std::function<void()> cool);

    // The fleet changed while being edited.
    void changed();
    // The fleet was settled, or the panel opened or changed base: ask at once.
    void settled();
    void timer_ran_out();
    // A forecast landed for the open panel.
    void landed();
    // The forecast request was refused or failed: no answer will come for it.
    void refused();

    bool due() const { return _due; }
    bool cooling() const { return _cooling; }
    bool waiting() const { return _waiting; }

private:
    void _try();
    void _ask();

    std::function<bool()> _send;
    std::function<void()> _cool;
    bool _due = false;
    bool _cooling = false;
    bool _waiting = false;
};
