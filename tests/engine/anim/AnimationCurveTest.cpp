/*
 * Checks a keyed curve from evaluation to its scene form: cubic Hermite pieces between keys, held
 * values outside them, keys kept in time order, tangents worked out by mode, and reading from and
 * writing to JSON. A key is written as time, value, incoming tangent, outgoing tangent; the short
 * form gives time and value only. Each test builds its own curves, so none depends on another.
 */
#include "engine/anim/AnimationCurve.h"
#include "tests/support/SceneText.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

using kestrel::test::NoRefs;

// The tangents are uneven on purpose: at a key's own time they must not affect the value.
TEST(AnimationCurveTest, PassesThroughItsKeys) {
  const AnimationCurve curve(
      {{0.0f, 1.0f, 0.0f, 3.0f}, {0.5f, -2.0f, 7.0f, -1.0f}, {2.0f, 4.0f, 0.5f, 0.0f}});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), -2.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 4.0f);
}

// With u the fraction of the way, the value is 3u² - 2u³ plus each tangent times its own cubic.
// Flat tangents at 0.25 give 0.1875 - 0.03125 = 0.15625. At 0.5 the tangents weigh +0.125 and
// -0.125, so a start slope of 4 adds 0.5 and an end slope of 4 takes 0.5 away.
TEST(AnimationCurveTest, HermiteBetweenKeysFollowsTheTangents) {
  struct Case {
    float outTangent, inTangent, at, expected;
  };
  // From (0, 0) to (1, 1): flat ends meet at 0.5 in the middle; the slope 1 on both sides
  // is a straight line; a steep start overshoots the middle.
  for (const Case& c :
       {Case{0, 0, 0.5f, 0.5f}, Case{0, 0, 0.25f, 0.15625f}, Case{1, 1, 0.25f, 0.25f},
        Case{1, 1, 0.75f, 0.75f}, Case{4, 0, 0.5f, 1.0f}, Case{0, 4, 0.5f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.outTangent << " " << c.inTangent << " " << c.at);
    // Only the two tangents facing into the segment vary; the outer ones play no part between the
    // keys.
    const AnimationCurve curve({{0.0f, 0.0f, 0.0f, c.outTangent}, {1.0f, 1.0f, c.inTangent, 0.0f}});
    EXPECT_NEAR(curve.Evaluate(c.at), c.expected, 1e-6);
  }
}

TEST(AnimationCurveTest, TangentsAreSlopesPerSecondWhateverTheKeySpacing) {
  // A line of slope 1 between keys two seconds apart.
  const AnimationCurve curve({{0.0f, 0.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 1.0f, 1.0f}});
  // Shows whether tangents are scaled by the two-second gap: without that the result would be
  // 0.40625. The middle at 1.0 comes out right either way.
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6);
  EXPECT_NEAR(curve.Evaluate(1.5f), 1.5f, 1e-6);
}

// The end slope of 5 is not carried on: that would give 2.995 at 0.999 and 7.005 at 2.001.
TEST(AnimationCurveTest, HoldsTheEndValuesOutsideItsKeys) {
  const AnimationCurve curve({{1.0f, 3.0f, 5.0f, 5.0f}, {2.0f, 7.0f, 5.0f, 5.0f}});
  EXPECT_FLOAT_EQ(curve.Evaluate(-100.0f), 3.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.999f), 3.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.001f), 7.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1e9f), 7.0f);
}

TEST(AnimationCurveTest, OneKeyIsAConstantAndNoKeysIsZero) {
  const AnimationCurve single({{0.5f, 42.0f, 9.0f, 9.0f}});
  for (float t : {-1.0f, 0.5f, 3.0f}) EXPECT_FLOAT_EQ(single.Evaluate(t), 42.0f);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

// Infinity put into the cubic would give no usable number, so it stands for a hold: the left value
// lasts until the next key's exact time.
TEST(AnimationCurveTest, InfiniteTangentsHoldAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve curve({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}});
  EXPECT_FLOAT_EQ(curve.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
  AnimationCurve curve;
  curve.AddKey(1.0f, 10.0f);
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(0.5f, 5.0f);
  // AddKey returns the key's index in time order, here 1, between the keys at 0 and 1.
  EXPECT_EQ(curve.AddKey(0.5f, 6.0f), 1u);  // same time: replaced
  ASSERT_EQ(curve.keys.size(), 3u);
  EXPECT_EQ(curve.keys[0].time, 0.0f);
  EXPECT_EQ(curve.keys[1].value, 6.0f);
  EXPECT_EQ(curve.keys[2].time, 1.0f);
  // The constructor sorts too, not just AddKey.
  const AnimationCurve sorted({{2.0f, 1.0f}, {1.0f, 0.0f}});
  EXPECT_EQ(sorted.keys.front().time, 1.0f);
}

TEST(AnimationCurveTest, AutomaticTangents) {
  AnimationCurve curve({{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 0.0f}, {4.0f, 4.0f}});
  curve.SetTangents(AnimationCurve::Tangents::Smooth);
  EXPECT_FLOAT_EQ(curve.keys[0].outTangent, 0.0f);              // flat at the ends
  EXPECT_FLOAT_EQ(curve.keys[2].inTangent, (4.0f - 2.0f) / 3);  // neighbours' slope
  // Each call replaces the tangents of the mode before. Linear takes the slope to each neighbour,
  // so the peak at time 1 gets 2 coming in and -2 going out.
  curve.SetTangents(AnimationCurve::Tangents::Linear);
  EXPECT_FLOAT_EQ(curve.keys[1].inTangent, 2.0f);
  EXPECT_FLOAT_EQ(curve.keys[1].outTangent, -2.0f);
  EXPECT_NEAR(curve.Evaluate(3.0f), 2.0f, 1e-6);
  curve.SetTangents(AnimationCurve::Tangents::Constant);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.9f), 2.0f);
}

// Read returns an empty string on success and a message otherwise.
TEST(AnimationCurveTest, SceneFormReadsAndWritesBack) {
  NoRefs refs;
  AnimationCurve curve;
  ASSERT_EQ(FieldCodec<AnimationCurve>::Read(nlohmann::json::parse("[[0, 0, 0, 2], [1, 1, 2, 0]]"),
                                             curve, refs),
            "");
  ASSERT_EQ(curve.keys.size(), 2u);
  EXPECT_EQ(curve.keys[0], (Keyframe{0.0f, 0.0f, 0.0f, 2.0f}));
  AnimationCurve again;
  ASSERT_EQ(FieldCodec<AnimationCurve>::Read(FieldCodec<AnimationCurve>::Write(curve), again, refs),
            "");
  EXPECT_EQ(again, curve);

  ASSERT_EQ(FieldCodec<AnimationCurve>::Read("linear", curve, refs), "");
  EXPECT_NEAR(curve.Evaluate(0.3f), 0.3f, 1e-6);
  ASSERT_EQ(FieldCodec<AnimationCurve>::Read("easeInOut", curve, refs), "");
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6);
  // The midpoint is the same for a straight line; only the slow start tells the two named shapes
  // apart.
  EXPECT_LT(curve.Evaluate(0.1f), 0.1f);
  // One list may mix the object form and the bare form of a key.
  ASSERT_EQ(FieldCodec<AnimationCurve>::Read(
                nlohmann::json::parse(R"([{"time": 0, "value": 1}, [1, 3]])"), curve, refs),
            "");
  EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 3.0f);

  // A bare key takes two or four numbers; one or three are refused. The target must come out
  // unchanged, so a failed read cannot leave half a curve.
  for (const char* bad : {R"("wobbly")", "3", "[[0]]", "[[0, 1, 2]]", R"([["a", 1]])", "[{}]"}) {
    AnimationCurve untouched = curve;
    EXPECT_NE(FieldCodec<AnimationCurve>::Read(nlohmann::json::parse(bad), untouched, refs), "")
        << bad;
    EXPECT_EQ(untouched, curve) << bad;
  }
}

}  // namespace
}  // namespace engine
