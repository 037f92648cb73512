#pragma once

#include <QColor>
#include <QObject>

// The look of the info card's entrance (data/card_reveal): the card's area fills with a grid of
// cells that land one by one, the card's background shows through as they fade, then its
// content fades in; the exit runs the same film backwards. The timing curves and the order of
// the cells are computed here from the fields; every change of a field is told by `changed`.
class CardReveal : public QObject {
    Q_OBJECT
    Q_PROPERTY(double fill_seconds READ fill_seconds WRITE set_fill_seconds NOTIFY changed)
    Q_PROPERTY(double cell_seconds READ cell_seconds WRITE set_cell_seconds NOTIFY changed)
    Q_PROPERTY(double content_seconds READ content_seconds WRITE set_content_seconds NOTIFY changed)
    Q_PROPERTY(double cell READ cell WRITE set_cell NOTIFY changed)
    Q_PROPERTY(int order READ order WRITE set_order NOTIFY changed)
    Q_PROPERTY(double jitter READ jitter WRITE set_jitter NOTIFY changed)
    Q_PROPERTY(double grow READ grow WRITE set_grow NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY changed)
    Q_PROPERTY(QColor edge_color READ edge_color WRITE set_edge_color NOTIFY changed)
    Q_PROPERTY(double edge_width READ edge_width WRITE set_edge_width NOTIFY changed)
    Q_CLASSINFO("fill_seconds", "group=Timing; range=0.05,2.0,0.01; suffix=s")
    Q_CLASSINFO("cell_seconds", "group=Timing; range=0.02,1.0,0.01; suffix=s")
    Q_CLASSINFO("content_seconds", "group=Timing; range=0.0,2.0,0.01; suffix=s")
    Q_CLASSINFO("cell", "group=Grid; range=6,80,1; suffix=px")
    Q_CLASSINFO("order", "group=Grid; choices=SCATTER,SWEEP,RADIAL")
    Q_CLASSINFO("jitter", "group=Grid; range=0.0,1.0,0.01")
    Q_CLASSINFO("grow", "group=Look; range=0.0,1.0,0.01")
    Q_CLASSINFO("color", "group=Look")
    Q_CLASSINFO("edge_color", "group=Look")
    Q_CLASSINFO("edge_width", "group=Look; range=0.0,6.0,0.5; suffix=px")
public:
    enum Order { SCATTER = 0, SWEEP = 1, RADIAL = 2 };
    Q_ENUM(Order)

    static constexpr const char* PATH = "data/card_reveal";
    static constexpr const char* FILE = "card_reveal.json";

    explicit CardReveal(QObject* parent = nullptr);

    // The look of the run, read once; an unreadable file logs one error and serves the defaults.
    static CardReveal* shared();

    double fill_seconds() const { return _fill_seconds; }
    double cell_seconds() const { return _cell_seconds; }
    double content_seconds() const { return _content_seconds; }
    double cell() const { return _cell; }
    int order() const { return _order; }
    double jitter() const { return _jitter; }
    double grow() const { return _grow; }
    QColor color() const { return _color; }
    QColor edge_color() const { return _edge_color; }
    double edge_width() const { return _edge_width; }
    void set_fill_seconds(double value);
    void set_cell_seconds(double value);
    void set_content_seconds(double value);
    void set_cell(double value);
    void set_order(int value);
    void set_jitter(double value);
    void set_grow(double value);
    void set_color(const QColor& value);
    void set_edge_color(const QColor& value);
    void set_edge_width(double value);

    double total_seconds() const { return _fill_seconds + _content_seconds; }
    // How far a cell whose start is `when` (0 to 1) has landed at t, 0 to 1.
    double cell_progress(double when, double t) const;
    double panel_alpha(double t) const;
    double content_alpha(double t) const;
    double cell_alpha(double when, double t) const;
    double cell_scale(double when, double t) const;
    double cell_edge(double when, double t) const;
    // The start (0 to 1) of the cell at (col, row) of a cols × rows grid, counted from the top left.
    double when_of(int col, int row, int cols, int rows) const;
    // A cell's own value in 0..1, the same in any grid.
    static double hash(qint64 a, qint64 b);

signals:
    void changed();

private:
    double _landing() const;
    double _span() const;

    double _fill_seconds = 0.32;
    double _cell_seconds = 0.14;
    double _content_seconds = 0.2;
    double _cell = 22.0;
    int _order = SCATTER;
    double _jitter = 0.35;
    double _grow = 0.55;
    QColor _color;
    QColor _edge_color;
    double _edge_width = 2.0;
};
