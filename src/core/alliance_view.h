#pragma once

#include <boost/json/fwd.hpp>
#include <QString>
#include <QVector>

// The player's alliance as the server last told it, replaced whole by each alliance answer.
class AllianceView {
public:
    static inline const QString LEADER = QStringLiteral("leader");
    static inline const QString OFFICER = QStringLiteral("officer");
    static inline const QString MEMBER = QStringLiteral("member");

    class Member {
    public:
        int user = 0;
        QString name;
        QString rank = MEMBER;
        int planet_id = -1;
        int points = 0;
    };
    class Invite {
    public:
        int alliance = 0;
        QString name;
        QString tag;
        int members = 0;
    };
    class Invited {
    public:
        int user = 0;
        QString name;
    };

    bool joined = false;
    int id = 0;
    QString name;
    QString tag;
    QString rank; // empty when not joined
    int renames_left = 0;
    QVector<Member> members;
    QVector<Invited> invited;
    QVector<Invite> invites;

    bool has_member(int user) const;
    bool may_invite() const { return rank == LEADER || rank == OFFICER; }
    // A leader may remove officers and members, an officer members; nobody else anybody.
    bool may_kick(const QString& target) const;
    bool leads() const { return rank == LEADER; }
};
