// The shared dialog bases: opening a list builds its rows from the template, a press on a row
// reaches the dialog with the row's id, reopening replaces the rows, the selection turns green.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DialogCommon.h"
#include "core/ListDialog.h"
#include "core/ListItem.h"
#include "platform/render/Material.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

using namespace purr;
using namespace purr::platform;

namespace {

// Exercises the list dialog base with a minimal dialog whose rows are plain buttons. Open calls
// SetItems, which generates one row for each id from the template; a press goes from the button
// through its ListItem to OnItemClicked with that id. The fixture leaves the dialog closed, so a
// test sees Open do all the building. Rows are found by template name and id, such as
// ActionItemBtn_2.
class TrickList : public ListDialog {
public:
    // Changed between two openings to see the number of rows follow it.
    int count = 3;
    std::vector<int> clicked;
    void SetItems() override {
        for (int i = 0; i < count; ++i) GenerateItem(i);
    }
    void OnItemClicked(int index) override { clicked.push_back(index); }
};

class ListDialogTest : public ::testing::Test {
protected:
    ManualClock clock;
    Engine engine{clock, 1};
    TrickList* list = nullptr;

    void SetUp() override {
        GameObject& panel = engine.CreateGameObject("actionBook");
        list = &panel.AddComponent<TrickList>();
        list->content = &engine.CreateGameObject("Content", &panel.transform()).transform();
        // The builder runs for each generated row and gives it the button to press and the
        // ListItem that passes the press on.
        list->itemTemplate = Prefab{"ActionItemBtn", [](GameObject& row) {
                                        row.AddComponent<Button>();
                                        row.AddComponent<ListItem>();
                                    }};
        list->Close();
    }
};

TEST_F(ListDialogTest, OpeningBuildsRowsThatReportTheirIdWhenPressed) {
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(FindShownWidget(engine, "ActionItemBtn_0"), nullptr);
    list->Open();
    EXPECT_TRUE(list->IsOpen());
    ASSERT_EQ(list->Items().size(), 3u);
    auto* row = dynamic_cast<Button*>(FindShownWidget(engine, "ActionItemBtn_2"));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->Click());
    EXPECT_EQ(list->clicked, std::vector<int>{2});
    EXPECT_EQ(row->gameObject().GetComponent<ListItem>()->dialog, list);
}

TEST_F(ListDialogTest, ReopeningReplacesTheRowsAtOnce) {
    list->Open();
    engine.Step(1.0f / 60.0f);
    auto* old = dynamic_cast<Button*>(FindShownWidget(engine, "ActionItemBtn_1"));
    list->count = 2;
    // Going from three rows to two makes a leftover visible: ActionItemBtn_2 must no longer be
    // found, though its old row was there a moment ago.
    list->Open();  // the same frame: the old rows are hidden, the new ones found by name
    auto* fresh = dynamic_cast<Button*>(FindShownWidget(engine, "ActionItemBtn_1"));
    ASSERT_NE(fresh, nullptr);
    // The old row is hidden but still exists in this frame, so the new one cannot have reused its
    // address.
    EXPECT_NE(fresh, old);
    EXPECT_EQ(list->Items().size(), 2u);
    EXPECT_EQ(FindShownWidget(engine, "ActionItemBtn_2"), nullptr);
    engine.Step(1.0f / 60.0f);
    // The old rows are removed by the next frame: two children remain and not five.
    EXPECT_EQ(list->content->ChildCount(), 2);
    list->Close();
    EXPECT_EQ(FindShownWidget(engine, "ActionItemBtn_0"), nullptr);
}

TEST_F(ListDialogTest, MakeBtnGreenTintsTheRowWithTheSelectionColour) {
    list->Open();
    ListItem* item = list->Items().at(1);
    item->MakeBtnGreen();
    const Color green = item->gameObject().GetComponent<Button>()->color;
    EXPECT_EQ(green, ColorFromHex("#00E571"));
    EXPECT_EQ(ListItem::GetSelectedColor(), green);
    auto& picture = item->gameObject().AddComponent<Image>();
    // Until now img was unset and the button took the colour. With it set, the picture must turn
    // green; the button is already green from the first call and would tell nothing.
    item->img = &picture;
    item->MakeBtnGreen();
    EXPECT_EQ(picture.color, green);
}

}  // namespace
