// Vertical menus over scripted keys: which item is chosen, and what the menu leaves on
// the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "golden.h"
#include "script_backend.h"
#include "ui/console.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "ui/window.h"

namespace {

constexpr Attribute kNormal = 0x1E, kHighlight = 0x70;
constexpr int kRow = 4, kCol = 3;
// The empty string ends the list for menu_select and is not an item, which is why kCount is 4 and
// not 5.
const char* const kItems[] = {"Create", "Change options", "Show", "Exit", ""};
constexpr int kCount = 4;

// The item that shows in the highlight, checking that each item is painted in one
// attribute over exactly its own characters.
int highlighted_item(const char* const* items, int count) {
    // Stays -1 if no item is highlighted, so a menu that lost its highlight fails the caller's
    // comparison.
    int found = -1;
    for (int i = 0; i < count; ++i) {
        int length = static_cast<int>(std::strlen(items[i]));
        EXPECT_EQ(row_text(kRow + i).substr(kCol, length), items[i]);
        // The first character's attribute stands for the item; the loop below then holds the other
        // characters to it.
        Attribute attribute = attr_at(kRow + i, kCol);
        EXPECT_TRUE(attribute == kNormal || attribute == kHighlight) << "item " << i;
        for (int col = kCol; col < kCol + length; ++col)
            EXPECT_EQ(attr_at(kRow + i, col), attribute) << "item " << i << " column " << col;
        // The cell after the text must still be as ui_reset left it, which shows that the
        // highlight is not padded. It holds only for menus drawn on an otherwise blank screen, not
        // for one inside a coloured window.
        EXPECT_EQ(screen_cell(kRow + i, kCol + length), (Cell{' ', 7})) << "item " << i;
        if (attribute == kHighlight) {
            EXPECT_EQ(found, -1) << "two items highlighted";
            found = i;
        }
    }
    return found;
}

// The result and the highlight are kept apart because Esc returns -1 yet leaves the highlight
// where the keys had moved it.
struct MenuCase {
    const char* name;
    std::vector<KeyCode> keys;
    int result;
    int highlighted;
};

// Expected items follow from stepping through the four items with wrapping: four Downs go 0, 1, 2,
// 3, 0, and Up, Down, Down goes 3, 0, 1. In the last case only the final Down may move the
// highlight, so any other key that acted would change the result from 1.
const MenuCase kCases[] = {
    {"EnterFirst", {kKeyEnter}, 0, 0},
    {"EscFirst", {kKeyEsc}, -1, 0},
    {"DownOnce", {kKeyDown, kKeyEnter}, 1, 1},
    {"UpFromFirstWrapsToLast", {kKeyUp, kKeyEnter}, 3, 3},
    {"DownFromLastWrapsToFirst", {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, 0, 0},
    {"UpThenDownComesBack", {kKeyUp, kKeyDown, kKeyDown, kKeyEnter}, 1, 1},
    {"EscKeepsTheMovedHighlight", {kKeyDown, kKeyDown, kKeyEsc}, -1, 2},
    {"OtherKeysDoNothing",
     {'C', 'e', 'x', '2', ' ', kKeyTab, kKeyBackspace, kKeyHome, kKeyEnd, kKeyPgUp, kKeyPgDn,
      kKeyLeft, kKeyRight, kKeyF1, kKeyF10, kKeyIns, kKeyDel, 0x4C00, kKeyDown, kKeyEnter},
     1, 1},
};

// Failures name the case, not its bytes.
void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class MenuTable : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuTable, ResultHighlightAttributeAndCursor) {
    const MenuCase& c = GetParam();
    ui_reset();
    // script_keys adds to the queue, so the keys can be fed one at a time and the 'z' lands behind
    // them.
    for (KeyCode key : c.keys) script_keys({key});
    script_keys({'z'});  // never read
    // Differs from both menu attributes, so one left behind by the menu would be noticed below.
    set_attribute(0x5B);
    std::vector<bool> hidden_at_keys;
    // Adds one entry for each key wait, so the final comparison checks both that the cursor was
    // hidden every time and that there was exactly one wait per scripted key.
    script_on_key([&] { hidden_at_keys.push_back(!screen_cursor_visible()); });

    EXPECT_EQ(menu_select(kItems, kNormal, kHighlight, kRow, kCol), c.result);
    EXPECT_EQ(highlighted_item(kItems, kCount), c.highlighted);
    EXPECT_EQ(keys_left(), 1);
    EXPECT_EQ(set_attribute(0), 0x5B);
    // Column 81 is past the last screen column, 79: the menu leaves the cursor parked off the
    // screen and does not put it back.
    EXPECT_EQ(screen_cursor_row(), 26);
    EXPECT_EQ(screen_cursor_col(), 81);
    EXPECT_EQ(hidden_at_keys, std::vector<bool>(c.keys.size(), true));
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, MenuTable, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Menu, SingleItemStaysHighlighted) {
    ui_reset();
    const char* const items[] = {"Only", ""};
    // With one item every move wraps back to item 0, so it must not end up repainted as normal.
    script_keys({kKeyUp, kKeyDown, kKeyDown, kKeyEnter});
    EXPECT_EQ(menu_select(items, kNormal, kHighlight, kRow, kCol), 0);
    EXPECT_EQ(highlighted_item(items, 1), 0);
}

TEST(Menu, EveryCallStartsOnTheFirstItem) {
    ui_reset();
    script_keys({kKeyDown, kKeyDown, kKeyEnter, kKeyEnter});
    EXPECT_EQ(menu_select(kItems, kNormal, kHighlight, kRow, kCol), 2);
    // The screen is not reset between the calls, so this one also has to repaint item 2, left
    // highlighted by the first, as normal.
    EXPECT_EQ(menu_select(kItems, kNormal, kHighlight, kRow, kCol), 0);
    EXPECT_EQ(highlighted_item(kItems, kCount), 0);
}

TEST(Menu, EmptyListReturnsAtOnceWithoutReadingKeysOrDrawing) {
    ui_reset();
    const char* const items[] = {""};
    // The queued Enter would be used up by a menu that waited for a key; keys_left shows that it
    // was not.
    script_keys({kKeyEnter});
    set_cursor(7, 7);
    const std::vector<Cell> before(screen_cells(), screen_cells() + kScreenRows * kScreenColumns);
    EXPECT_EQ(menu_select(items, kNormal, kHighlight, kRow, kCol), -1);
    EXPECT_EQ(keys_left(), 1);
    EXPECT_EQ(std::vector<Cell>(screen_cells(), screen_cells() + kScreenRows * kScreenColumns),
              before);
    EXPECT_EQ(screen_cursor_row(), 7);
}

// A menu inside its window as the user sees it: first at the first key wait, then
// after Up has wrapped to the last item and Enter chose it.
TEST(Menu, InItsWindowGolden) {
    ui_reset();
    fill_screen(0x17, 0);
    // The interior starts at row 3, column 2, so a menu at row 4, column 3 keeps one blank cell
    // above and to the left of its items.
    WindowHandle w = open_window(2, 1, 9, 20, kNormal, 2, 1);
    window_title(w, " Menu ", kWindowAttribute);
    script_keys({kKeyUp, kKeyEnter});
    int reads = 0;
    script_on_key([&] {
        // The callback runs at both key waits; only the first shows the menu before Up has moved
        // the highlight.
        if (reads++ == 0) expect_golden_screen("ui_menu_first");
    });
    EXPECT_EQ(menu_select(kItems, kNormal, kHighlight, kRow, kCol), 3);
    // Drops the callback, which refers to the local counter, before the finished menu is compared.
    script_on_key(nullptr);
    expect_golden_screen("ui_menu_wrapped");
}

}  // namespace
