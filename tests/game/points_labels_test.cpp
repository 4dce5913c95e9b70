/*
 * Adds points labels to the shared scene and runs the update loop on the virtual clock until they
 * have drifted off and removed themselves. Live labels sit packed at the front of a fixed table,
 * and each owns a sprite that the scene lists for as long as the label lives. The tests compare
 * the table, the count and the scene's list, which have to agree after every removal.
 */
#include "game/points_labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/assets.h"
#include "game_scene_fixture.h"

namespace {

class PointsLabelsTest : public GameSceneTest {
  protected:
    PointsLabelsTest() {
        font.Load(pic::kGameFont.id, pic::kGameFont.width, pic::kGameFont.height, 48);
        labels.Init(&scene, &font);
    }
    ~PointsLabelsTest() override { labels.Release(); }
    // One pass of the loop, 10 ms after the last.
    void Pass() {
        Wait(10);
        labels.Update(InputEvent{});
    }
    // Gives null for an empty slot.
    const CSprite* LabelSprite(int j) const {
        return labels.m_labels[j] ? labels.m_labels[j]->Sprite() : nullptr;
    }

    // Declared before the labels, which are given its address, so it is destroyed after them.
    CFont font;
    CPointsLabels labels;
};

TEST_F(PointsLabelsTest, ALabelDriftsSevenPixelsInEightMovesAndIsGone) {
    labels.Add(100, 700, 1, 25);
    ASSERT_EQ(labels.Count(), 1);
    const CSprite* sprite = LabelSprite(0);
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(InScene(sprite));
    EXPECT_EQ(sprite->m_layer, CPointsLabels::kLayer);
    EXPECT_TRUE(Shows(*labels.m_labels[0]->m_label, u"25"));

    std::vector<int32_t> xs;
    int passes = 0;
    while (labels.Count() > 0 && passes < 200) {
        ASSERT_EQ(LabelSprite(0), sprite);
        if (xs.empty() || xs.back() != sprite->m_x) xs.push_back(sprite->m_x);
        EXPECT_EQ(sprite->m_y, 700);
        Pass();
        ++passes;
    }
    // Seven moves show, one from 100 to 96 and six of a single pixel down to 90. The eighth
    // removes the label, so its point is never seen.
    EXPECT_EQ(xs, (std::vector<int32_t>{100, 96, 95, 94, 93, 92, 91, 90}));
    // Eight steps of 60 ms (the first pass more than 50 ms after the last move).
    EXPECT_EQ(passes, 48);
    // The label is gone by now, but InScene only compares addresses and does not read the sprite.
    EXPECT_FALSE(InScene(sprite));
    EXPECT_FALSE(labels.m_labels[0]);
}

// Both labels are added at the same tick and so fall due together. Removing the first moves the
// second into slot 0, which that update has already dealt with.
TEST_F(PointsLabelsTest, AFreedSlotTakesTheLastLabelWhichWaitsForTheNextUpdate) {
    labels.Add(100, 700, 1, 10);
    labels.Add(60, 650, 3, 25);
    const CSprite* second = LabelSprite(1);
    while (labels.Count() == 2) Pass();
    ASSERT_EQ(labels.Count(), 1);
    EXPECT_EQ(LabelSprite(0), second);
    EXPECT_FALSE(labels.m_labels[1]);
    EXPECT_EQ(second->m_x, 60 - 10);  // at its last point, not yet stepped to its end
    // Due already: the next call at the same tick finishes it.
    labels.Update(InputEvent{});
    EXPECT_EQ(labels.Count(), 0);
    EXPECT_FALSE(labels.m_labels[0]);
}

TEST_F(PointsLabelsTest, ThirtyFiveAtMostAndEveryOneIsRemovedInTime) {
    // The last five of the forty find no free slot and are dropped.
    for (int k = 0; k < 40; ++k) labels.Add(20 + k, 500 + 10 * k, 1, 10);
    EXPECT_EQ(labels.Count(), CPointsLabels::kSlots);
    EXPECT_NE(Stats().find("labels 35\n"), std::string::npos);
    int spritesOfLabels = 0;
    for (uint32_t i = 0; i < scene.m_sprites.m_count; ++i) {
        if (scene.m_sprites.ItemAt(i)->m_layer == CPointsLabels::kLayer) ++spritesOfLabels;
    }
    EXPECT_EQ(spritesOfLabels, CPointsLabels::kSlots);

    // A label lives for 48 passes. The rest of the 60 leaves room for labels that were moved into
    // a freed slot and wait for a later update.
    for (int pass = 0; pass < 60 && labels.Count() > 0; ++pass) {
        Pass();
        for (int j = labels.Count(); j < CPointsLabels::kSlots; ++j) {
            ASSERT_FALSE(labels.m_labels[j]) << "slot " << j << " beyond the count";
        }
    }
    EXPECT_EQ(labels.Count(), 0);
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    // Room again.
    labels.Add(50, 500, 1, 10);
    EXPECT_EQ(labels.Count(), 1);
}

TEST_F(PointsLabelsTest, ReleaseTakesLiveLabelsOutOfTheScene) {
    labels.Add(100, 700, 1, 10);
    labels.Add(120, 720, 3, 25);
    // The fixture's destructor calls Release again on the emptied table.
    labels.Release();
    EXPECT_EQ(labels.Count(), 0);
    EXPECT_EQ(scene.m_sprites.m_count, 0u);
    EXPECT_EQ(Stats().find("labels"), std::string::npos);
    for (const auto& label : labels.m_labels) EXPECT_FALSE(label);
}

}  // namespace
