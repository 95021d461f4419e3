// The colour rules against the theme and the user's up/down convention.
#include <gtest/gtest.h>

#include <climits>

#include "BaseConfig.h"
#include "PriceColors.h"
#include "UiData.h"

namespace {

// Sets setting 11 and the theme for one test and puts both back.
struct ColourSettings
{
    // The provider reads this through the captured pointer on each call, so a case can change it
    // without installing a new provider.
    int upDown = 1;
    int themeBefore;
    ColourSettings() : themeBefore(UiData::instance()->getThemesType())
    {
        // The lambda holds the address of this object, so the provider must be removed before the
        // object ends. Ids other than 11 answer 0.
        BaseConfig::instance()->setViewParamProvider([this](int id) { return id == 11 ? upDown : 0; });
    }
    ~ColourSettings()
    {
        // The provider goes first: left in place, it would read upDown of a destroyed object in a
        // later test.
        BaseConfig::instance()->setViewParamProvider(nullptr);
        UiData::instance()->setThemes(themeBefore);
    }
};

} // namespace

TEST(Colours, UpDownAndChangeTable)
{
    ColourSettings settings;
    enum Kind { UpDownD, UpDownI, ChangeD, ChangeI };
    struct Case
    {
        Kind kind;
        // A double holds every 32-bit int exactly, so INT_MIN and INT_MAX come back unchanged from
        // the casts below.
        double a, b; // ints for the int kinds
        int upDown;
        int theme;
        const char* expected;
    } cases[] = {
        {UpDownD, 1.0, 1.0 + 1e-10, 1, 0, "#FFFFFF"},   // within the tolerance
        {UpDownD, 1.0, 1.0 + 1e-10, 1, 3, "#121C32"},
        {UpDownI, 5, 4, 1, 0, "#18B894"},
        {UpDownI, 5, 4, 0, 0, "#E24C65"},
        {UpDownI, 4, 5, 1, 0, "#E24C65"},
        {UpDownI, 4, 5, 0, 0, "#18B894"},
        {UpDownI, 0, 0, 1, 3, "#121C32"},
        {UpDownI, 0, 0, 1, 1, "#FFFFFF"},
        {UpDownI, 0, 0, 1, 2, "#FFFFFF"},
        {UpDownI, INT_MAX, INT_MIN, 1, 0, "#18B894"},   // no 32-bit wrap to a fall
        {UpDownI, INT_MIN, INT_MAX, 1, 0, "#E24C65"},
        {UpDownD, std::nan(""), 1.0, 1, 0, "#FFFFFF"},
        {ChangeD, 2.5, 2.4, 1, 0, "#483042"},
        {ChangeD, 2.5, 2.4, 0, 0, "#483042"},
        {ChangeD, 2.4, 2.5, 1, 0, "#244C4E"},
        {ChangeD, 2.4, 2.4, 1, 0, "#23263E"},
        {ChangeI, INT_MAX, INT_MIN, 1, 3, "#FFF7F8"},
        {ChangeI, INT_MIN, INT_MAX, 1, 3, "#F3FFFC"},
        {ChangeI, 7, 7, 1, 1, "#081735"},
        {ChangeI, 7, 7, 1, 2, "#16275E"},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Setting and theme must both be in place before the colour is asked for. The up/down rows
        // swap colour with the setting (5 against 4 gives #18B894 for 1 and #E24C65 for 0), while
        // the change rows for 2.5 against 2.4 give #483042 for both.
        settings.upDown = c.upDown;
        UiData::instance()->setThemes(c.theme);
        QColor got;
        switch (c.kind) {
        case UpDownD:
            got = getUpDownColor(c.a, c.b);
            break;
        case UpDownI:
            got = getUpDownColor(int(c.a), int(c.b));
            break;
        case ChangeD:
            got = getChangeColor(c.a, c.b);
            break;
        case ChangeI:
            got = getChangeColor(int(c.a), int(c.b));
            break;
        }
        EXPECT_EQ(got.name(QColor::HexRgb).toUpper(), QString::fromLatin1(c.expected)) << "row " << row;
        // HexRgb leaves the alpha out of the name, so a transparent colour would pass the check
        // above.
        EXPECT_EQ(got.alpha(), 255) << "row " << row;
        ++row;
    }
}
