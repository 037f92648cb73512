#include "ui/map/forecast_throttle.h"

ForecastThrottle::ForecastThrottle(std::function<bool()> ask, std::function<void()> cool)
    : _send(std::move(ask))
    , _cool(std::move(cool))
{
}

void ForecastThrottle::_ask()
{
    // The wait starts only for a request that really went out.
    if (_send && _send())
        _waiting = true;
}

void ForecastThrottle::_try()
{
    if (!_due || _cooling || _waiting)
        return;
    _due = false;
    _cooling = true;
    _ask();
    if (_cool)
        _cool();
}

void ForecastThrottle::changed()
{
    _due = true;
    _try();
}

void ForecastThrottle::settled()
{
    _due = false;
    _ask();
}

void ForecastThrottle::timer_ran_out()
{
    _cooling = false;
    _try();
}

void ForecastThrottle::landed()
{
    _waiting = false;
    _try();
}

void ForecastThrottle::refused()
{
    // Without this a refused forecast would leave the throttle waiting for good.
    _waiting = false;
    _try();
}
