#pragma once
// Tick-size ladder of one spread-table code: in which steps a price moves and
// how many decimals it is written with.
#include <QString>
#include <QVector>
#include <cmath>

class CSpreadTable
{
public:
    struct Step
    {
        double upper = 0;  // upper price bound of the step
        double tick = 0;   // tick size inside the step
        int decimals = 0;  // decimals of prices in the step
        // The bound and the tick in units of 1e-8 when the value lies on
        // that grid within the range tick moves take in integers; 0 when not.
        // Derived by parse.
        qint64 upperUnits = 0;
        qint64 tickUnits = 0;
    };

    // Moving more ticks than this in one call gives 0.
    static constexpr int MAX_TICKS = 110;

    CSpreadTable() { deriveUnits(); }

    // "upper,tick,upper,tick,...". decimals -1 derives each step's decimals
    // from its tick; any other value is used for every step. A text with a
    // non-finite number, or a minimum that is not finite or lies above the
    // maximum, is refused and leaves the table as it was.
    bool parse(const QString& text, double minimumPrice, int decimals);

    // Empty for a price that is no number or infinite.
    QString formatPrice(double price, int extraDecimals = 0) const;
    int getDecimals(double price) const;
    double getTickSizeAbove(double price) const;
    double getTickSizeBelow(double price) const;
    double priceUpTicks(double price, int n) const;
    double priceDownTicks(double price, int n) const;
    bool isValidPrice(double price) const;
    double adjustToValidPrice(double price, int n) const;
    // One step of a typed price, as the order-entry lines take it: the tick
    // is the one above (up) or below (down) price + reference; the price goes
    // onto that tick's grid toward zero first, then one tick, kept inside the
    // minimum and the caller's maximum. Up from beyond the maximum gives the
    // maximum, down from there one tick below it. False, out untouched, when
    // the step changes nothing: no ladder, or the bound would be reached.
    bool stepTypedPrice(double price, double reference, bool up, double maximum, double& out) const;

    double getMinPrice() const { return m_minPrice; }
    // Refused (false, unchanged) when not finite or above the maximum.
    bool setMinPrice(double price)
    {
        if (!std::isfinite(price) || price > m_maxPrice)
            return false;
        m_minPrice = price;
        deriveUnits();
        return true;
    }
    double getMaxPrice() const { return m_maxPrice; }
    // Where the spread-table store built the table from (1 cache, 2 live).
    int getSource() const { return m_source; }
    void setSource(int source) { m_source = source; }

    const QVector<Step>& steps() const { return m_steps; }

private:
    const Step* stepHolding(double price) const;
    double moveTicks(double price, int n) const;
    // What tick moves need of the ladder and the range, worked out once per
    // change instead of on every move (a quote moves up to 18 levels).
    void deriveUnits();

    // Implicitly shared: the store hands out copies per quote row.
    QVector<Step> m_steps;
    double m_minPrice = 0;
    double m_maxPrice = 1000000.0;
    qint32 m_source = 0;
    bool m_rising = true; // every bound above the one before
    // The range in units, rounded inward (see deriveUnits).
    qint64 m_minUnits = 0;
    qint64 m_maxUnits = 0;
};
