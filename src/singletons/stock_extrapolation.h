#pragma once

#include "core/quivern.h"

#include <boost/json/fwd.hpp>

// Moves a base's stocks from what the last view said to a later moment, from the row's rates
// and caps. Always computed afresh from the view's own numbers, so ticks never add up errors.
class StockExtrapolation {
public:
    StockExtrapolation() = delete;

    // One stock `seconds` after the view: production stops at the cap, a stock already over its
    // cap is left as the server gave it, a draining stock is not capped and never goes below 0.
    static double stock_after(double stock, double rate, double cap, double seconds);
    // The row's "stocks", "rates" and "caps" (each entry 0 when missing) moved by `seconds`.
    static ResList stocks_after(const boost::json::object& base_row, double seconds);
    // Every number that stocks_after reads from the row is finite. An overflowing wire number
    // (1e400) reads as an infinity, which would turn the stocks into NaN.
    static bool finite_row(const boost::json::object& base_row);
};
