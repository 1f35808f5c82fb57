#include <gtest/gtest.h>

#include "content/synth/BinaryContentParameters.h"

namespace {
using Orbrook::Synth::BinaryContent::BinaryContentParameters;
using Orbrook::Synth::BinaryContent::BinaryContentValue;
using Kind = BinaryContentParameters::Kind;

TEST(BinaryContentParameters, HoldsAnyMixOfKinds) {
  BinaryContentParameters p;
  for (size_t slot = 0; slot < 6; ++slot) EXPECT_TRUE(p.IsEmpty(slot));
  p.SetByte(0, 7);
  p.SetText(1, "lead");
  EXPECT_EQ(*p.GetText(1), "lead");
  // More wide values than fit inline move to the heap and stay readable.
  p.SetUInt(2, 500000);
  p.SetDouble(3, -0.5);
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  p.SetBytes(4, bytes);
  p.SetByte(9, 1);  // outside the five slots: ignored
  EXPECT_EQ(*p.GetByte(0), 7);
  EXPECT_EQ(*p.GetText(1), "lead");
  EXPECT_EQ(*p.GetUInt(2), 500000u);
  EXPECT_EQ(*p.GetDouble(3), -0.5);
  EXPECT_EQ(p.At(4), BinaryContentValue(bytes));
  EXPECT_EQ(p.GetUInt(1), nullptr);

  BinaryContentParameters copy = p;
  p.SetByte(1, 3);  // a wide slot turned into a byte
  p.Reset(2);
  EXPECT_EQ(*p.GetByte(1), 3);
  EXPECT_TRUE(p.IsEmpty(2));
  EXPECT_EQ(*copy.GetText(1), "lead");
  EXPECT_EQ(*copy.GetUInt(2), 500000u);

  BinaryContentParameters moved = std::move(copy);
  EXPECT_EQ(moved.At(1), BinaryContentValue(std::string("lead")));
  EXPECT_TRUE(copy.IsEmpty(1));  // NOLINT(bugprone-use-after-move): a moved-from table is empty

  BinaryContentParameters single;
  single.SetText(1, "a");
  single.SetText(1, "b");  // replaces in place
  BinaryContentParameters other;
  other = single;
  EXPECT_EQ(*other.GetText(1), "b");
  other.Clear();
  EXPECT_EQ(other.KindOf(1), Kind::Empty);
}

}  // namespace
