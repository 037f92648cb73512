/*
 * Projects a base row's stocks forward by applying one rule to each resource, and checks
 * separately that the row's numbers are finite.
 */
#include "singletons/stock_extrapolation.h"

#include "core/wire_read.h"

#include <algorithm>
#include <cmath>
#include <boost/json/object.hpp>

double StockExtrapolation::stock_after(double stock, double rate, double cap, double seconds)
{
    double moved = stock;
    // With cap 100 and rate 5, a stock of 90 becomes 95 after 1 second and 100 after 4, while 120
    // stays 120. At rate -5, a stock of 10 is 0 after 3 seconds.
    if (rate <= 0.0)
        moved = stock + rate * seconds;
    else if (stock < cap)
        moved = std::min(stock + rate * seconds, cap);
    return std::max(moved, 0.0);
}

ResList StockExtrapolation::stocks_after(const boost::json::object& base_row, double seconds)
{
    const ResList zero = Quivern::zero_res();
    const ResList stocks = WireRead::res_list(WireRead::at(base_row, "stocks"), zero);
    const ResList rates = WireRead::res_list(WireRead::at(base_row, "rates"), zero);
    // A missing cap reads as 0, so a positive rate then adds nothing.
    const ResList caps = WireRead::res_list(WireRead::at(base_row, "caps"), zero);
    ResList moved = zero;
    for (int r = 0; r < Quivern::RES_COUNT; ++r)
        moved[r] = stock_after(stocks[r], rates[r], caps[r], seconds);
    return moved;
}

bool StockExtrapolation::finite_row(const boost::json::object& base_row)
{
    for (const char* key : {"stocks", "rates", "caps"}) {
        const ResList numbers = WireRead::res_list(WireRead::at(base_row, key), Quivern::zero_res());
        for (double number : numbers) {
            if (!std::isfinite(number))
                return false;
        }
    }
    return true;
}
