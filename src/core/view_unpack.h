#pragma once

#include "core/alliance_view.h"
#include "core/base_state.h"
#include "core/empire_state.h"
#include "core/mission.h"
#include "core/mission_plan.h"
#include "core/queue_entry.h"
#include "core/standings_page.h"

#include <boost/json/fwd.hpp>
#include <QVector>
#include <memory>

// The readers that turn the server's state views and answers into records. They never fail:
// whatever arrives becomes a record, with defaults where keys are missing or of the wrong kind.
class ViewUnpack {
public:
    ViewUnpack() = delete;

    // The state view read into a new empire; `at` is the view's server time. A view that is not
    // an object gives an empty empire.
    static std::shared_ptr<EmpireState> empire(const boost::json::value& view, double at);
    static std::shared_ptr<EmpireState> empire(const boost::json::object& view, double at);
    // One row of the view's "bases". A row that is not an object still stands as a base with
    // defaults, so that base indexes stay those of the wire.
    static std::shared_ptr<BaseState> base(const boost::json::value& row, double at);
    static QVector<QueueEntry> queue(const boost::json::value* rows);
    static QueueEntry queue_entry(const boost::json::object& row);
    // The non-zero entries of an object; empty for anything else.
    static IdCounts levels(const boost::json::value* value);
    // A ship stack as sent to the server: only counts above 0.
    static boost::json::object stack(const IdCounts& ships);
    // The value itself when it is a list, else an empty list.
    static const boost::json::array& list(const boost::json::value* value);

    static std::shared_ptr<Mission> mission(const boost::json::object& row);
    // The answer of a forecast request; `asked_id` and `asked_kind` stay for the caller to fill.
    static std::shared_ptr<MissionPlan> plan(const boost::json::value& answer);

    static std::shared_ptr<AllianceView> alliance(const boost::json::value& answer);
    static StandingsPage standings(const boost::json::value& answer);
    static Standing standing(const boost::json::object& row);
};
