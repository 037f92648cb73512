#pragma once

#include <QByteArray>
#include <QString>
#include <boost/json/value.hpp>
#include <pcg_random.hpp>

// A hostile server's answers: given a seed, it damages the fake server's results and pushes
// (never its greeting) the way a broken or malicious server would. Numbers become overflowing
// literals (1e400), ±1e300, 1e308, negatives, zero or the largest int; texts become markup
// ("<b>", "<img src=x>", "&amp;"), empty or 1,000 characters long; members are dropped or given
// another type. The same seed damages the same frames the same way.
class FakeMutator {
public:
    // `share` is the chance, per value met, that it is damaged.
    explicit FakeMutator(quint64 seed, double share = 0.03);
    static constexpr double TEXT_SHARE = 0.4;

    // Damages a frame's result or push params in place, each frame in one flavour.
    void mutate(boost::json::value& value);
    // Writes the overflowing literals that JSON values cannot hold into a serialized frame.
    static void finish(QByteArray& text);

    // The markup texts put into strings, for checks that no screen renders them.
    static const QStringList& markup();
    int damaged() const { return _damaged; }

private:
    // What one frame is damaged in: a frame of texts only still passes the client's number
    // checks, so that its markup reaches the screens.
    enum class Flavour { ALL, NUMBERS, TEXTS, SHAPES };

    bool _hit();
    int _pick(int count);
    void _walk(boost::json::value& value);
    // False when the value is not of the frame's flavour; it is then walked into instead.
    bool _damage(boost::json::value& value);

    Flavour _flavour = Flavour::ALL;
    pcg32 _random;
    double _share;
    int _damaged = 0;
};
