// Near-field sides and the near-field record: allocation, stream forms and the report text.

#include "lvx_code.h"
#include "model/near_field_params.h"
#include "model/step_out_params.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// What WriteText prints, read back through a temporary file.
std::string TextOf(const CNearFieldSideParams& side, int* points = nullptr) {
    // The standard opens a tmpfile stream in binary update mode, so line breaks come back exactly
    // as WriteText wrote them, and fclose removes the file.
    FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    const int n = side.WriteText(f);
    if (points)
        *points = n;
    std::string text;
    // A stream may not go from writing to reading without a flush or a repositioning in between.
    // The rewind does that and also returns to the first byte.
    std::rewind(f);
    // c is an int, not a char, so that EOF stays distinct from a byte of value 255.
    for (int c; (c = std::fgetc(f)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
}

// Gives the six parts of one point different values, so that a swapped pair shows in the stream or
// the text. With base 1 they are 1.1, -1.2, 1.3, 1.4, 1.5 and 1.6; only the imaginary amplitude is
// negative. The point is the array index, which starts at 1.
void FillPolarization(SNearFieldPolarization& p, int point, double base) {
    p.amplitudeRe.SetAt(base + 0.1, point);
    p.amplitudeIm.SetAt(-(base + 0.2), point);
    p.normalDerivativeRe.SetAt(base + 0.3, point);
    p.normalDerivativeIm.SetAt(base + 0.4, point);
    p.tangentialDerivativeRe.SetAt(base + 0.5, point);
    p.tangentialDerivativeIm.SetAt(base + 0.6, point);
}

// The first argument of Allocate is the last point counted from 0, so n gives n + 1 points. It
// returns 0 on success and 1 when it refuses, here for n = 0 and for a side with neither
// polarization; a refusal leaves the arrays empty.
TEST(NearFieldSide, AllocateSizesThePresentPolarizations) {
    CNearFieldSideParams side;
    EXPECT_EQ(side.Allocate(0, 1, 1), 1);
    EXPECT_EQ(side.lastPoint, -1);
    EXPECT_TRUE(side.collocationX.IsEmpty());
    EXPECT_EQ(side.Allocate(3, 0, 0), 1);
    EXPECT_TRUE(side.collocationX.IsEmpty());

    EXPECT_EQ(side.Allocate(5, 0, 1), 0);
    EXPECT_EQ(side.lastPoint, 5);
    // Arrays are indexed from 1: a last point of 5 gives the six elements 1 to 6. The coordinates
    // are shared by both polarizations, while the field arrays exist only for those asked for.
    for (const CSmartArrayD* a : {&side.collocationX, &side.collocationY, &side.tm.amplitudeRe,
                                  &side.tm.tangentialDerivativeIm}) {
        EXPECT_EQ(a->GetLo(), 1);
        EXPECT_EQ(a->GetHi(), 6);
    }
    EXPECT_TRUE(side.te.amplitudeRe.IsEmpty());
    side.Free();
    EXPECT_EQ(side.lastPoint, -1);
    EXPECT_EQ(side.hasTM, 0);
    EXPECT_TRUE(side.tm.amplitudeRe.IsEmpty());
}

// The stream holds the last point and the two polarization flags, then X, Y and six arrays for
// each polarization present. Here that is 12 bytes of header and eight arrays of 24 bytes, 204 in
// all.
TEST(NearFieldSide, StreamFormPutsImaginaryPartsFirst) {
    CNearFieldSideParams side;
    ASSERT_EQ(side.Allocate(1, 1, 0), 0);
    side.collocationX.SetAt(0.25, 1);
    side.collocationX.SetAt(0.75, 2);
    // Only point 2 is filled. The zeros expected for point 1 below rely on Allocate clearing the
    // elements.
    FillPolarization(side.te, 2, 1);

    Bytes expected;
    for (int v : {1, 1, 0})
        PutI32(expected, v);
    // An array is stored as its first and last index followed by its elements, so the reader can
    // size it before taking any values.
    auto array = [&](double at1, double at2) {
        PutI32(expected, 1);
        PutI32(expected, 2);
        PutF64(expected, at1);
        PutF64(expected, at2);
    };
    array(0.25, 0.75); // X
    array(0, 0);       // Y
    array(0, -1.2);    // amplitude, imaginary
    array(0, 1.4);     // normal derivative, imaginary
    array(0, 1.6);     // tangential derivative, imaginary
    // The real parts follow in the same order: amplitude, normal derivative, tangential
    // derivative. TM is absent and writes nothing, not even empty bounds.
    array(0, 1.1);
    array(0, 1.3);
    array(0, 1.5);
    CStorage s;
    side.Store(&s);
    EXPECT_EQ(StoredBytes(s), expected);

    CNearFieldSideParams back;
    // The target starts larger and with both polarizations, so Load has to replace the old shape:
    // eight points become two and the TM flag drops to 0.
    ASSERT_EQ(back.Allocate(7, 1, 1), 0);
    back.Load(&s);
    EXPECT_EQ(s.GetRemaining(), 0);
    EXPECT_EQ(back.hasTM, 0);
    EXPECT_EQ(back.te.normalDerivativeIm.GetAt(2), 1.4);
    CStorage again;
    back.Store(&again);
    EXPECT_EQ(StoredBytes(again), expected);
}

// A refused Load must not leave a half-read side, because later code takes its point count from
// lastPoint. The lambda checks for an empty side after success and failure alike and returns the
// code, -1 meaning no exception.
TEST(NearFieldSide, DamagedStreamsLeaveTheSideEmpty) {
    auto load = [](const Bytes& b) {
        CStorage s;
        LoadBytes(s, b);
        CNearFieldSideParams side;
        const int code = LvxCode([&] { side.Load(&s); });
        EXPECT_EQ(side.lastPoint, -1);
        EXPECT_TRUE(side.collocationX.IsEmpty());
        return code;
    };
    // Two billion points announced, no coordinates for them: the report would print them all.
    Bytes manyPoints;
    // The seven numbers are the last point, two flags and the bounds 0 to -1 twice, which is how
    // an empty X and an empty Y are stored.
    for (int v : {2000000000, 0, 0, 0, -1, 0, -1})
        PutI32(manyPoints, v);
    EXPECT_EQ(load(manyPoints), LVX_ILLEGAL_FORMAT);
    // An array range the stream does not hold.
    Bytes hugeArray;
    // These bounds span 2^32 elements, a count that does not fit in 32 bits, and the stream ends
    // right after them.
    for (int v : {1, 0, 0, INT32_MIN, INT32_MAX})
        PutI32(hugeArray, v);
    EXPECT_EQ(load(hugeArray), LVX_ILLEGAL_FORMAT);
    // A point count below -1.
    Bytes negative;
    // Apart from the point count this equals the valid empty side below, so the refusal can only
    // come from the -5.
    for (int v : {-5, 0, 0, 0, -1, 0, -1})
        PutI32(negative, v);
    EXPECT_EQ(load(negative), LVX_ILLEGAL_FORMAT);
    // An empty side reads back.
    Bytes empty;
    for (int v : {-1, 0, 0, 0, -1, 0, -1})
        PutI32(empty, v);
    EXPECT_EQ(load(empty), -1);
}

// Point 1 stays at zero and point 2 is filled, with base 0 for TE and base 1 for TM, so each
// printed number can be traced to its array. Non-negative values carry a space where the minus
// sign would stand, which keeps the columns aligned.
TEST(NearFieldSide, TextOfBothPolarizations) {
    CNearFieldSideParams side;
    ASSERT_EQ(side.Allocate(1, 1, 1), 0);
    side.collocationX.SetAt(0.5, 2);
    side.collocationY.SetAt(-0.125, 2);
    FillPolarization(side.te, 2, 0);
    FillPolarization(side.tm, 2, 1);
    int points = 0;
    const std::string text = TextOf(side, &points);
    // WriteText returns the number of points printed, lastPoint + 1, and not the last point
    // itself.
    EXPECT_EQ(points, 2);
    const std::string zeros = "( 0.0000000000,  0.0000000000)\n";
    const std::string expected =
        "Collocations points from 1 to 2, polarization TE and TM\n"
        "\nPoint number 1, X-coordinate =  0.0000000000, Y-coordinate =  0.0000000000\n"
        "  TE amplitude             = " +
        zeros + "  TE normal derivative     = " + zeros + "  TE tangential derivative = " + zeros +
        "  TM amplitude             = " + zeros + "  TM normal derivative     = " + zeros +
        "  TM tangential derivative = " + zeros + "\n" +
        "\nPoint number 2, X-coordinate =  0.5000000000, Y-coordinate = -0.1250000000\n"
        "  TE amplitude             = ( 0.1000000000, -0.2000000000)\n"
        "  TE normal derivative     = ( 0.3000000000,  0.4000000000)\n"
        "  TE tangential derivative = ( 0.5000000000,  0.6000000000)\n"
        "  TM amplitude             = ( 1.1000000000, -1.2000000000)\n"
        "  TM normal derivative     = ( 1.3000000000,  1.4000000000)\n"
        "  TM tangential derivative = ( 1.5000000000,  1.6000000000)\n\n";
    EXPECT_EQ(text, expected);
}

TEST(NearFieldSide, TextOfOnePolarizationOrNone) {
    // Only TM, n = 0: the header counts one point, then the point and its TM block. Built by
    // hand: the solver's allocation never makes n = 0.
    CNearFieldSideParams tm;
    tm.lastPoint = 0;
    tm.hasTM = 1;
    tm.collocationX.Allocate(1, 1);
    tm.collocationY.Allocate(1, 1);
    tm.collocationX.SetAt(1, 1);
    // Of the six TM arrays only this one is allocated. The text below shows that elements of the
    // empty ones print as zero.
    tm.tm.amplitudeRe.Allocate(1, 1);
    tm.tm.amplitudeRe.SetAt(-2.5, 1);
    EXPECT_EQ(TextOf(tm),
              "Collocations points from 1 to 1, polarization TM\n"
              "\nPoint number 1, X-coordinate =  1.0000000000, Y-coordinate =  0.0000000000\n"
              "  TM amplitude             = (-2.5000000000,  0.0000000000)\n"
              "  TM normal derivative     = ( 0.0000000000,  0.0000000000)\n"
              "  TM tangential derivative = ( 0.0000000000,  0.0000000000)\n\n");

    // Neither: the header has no polarization word and no line break; points have
    // coordinates only.
    CNearFieldSideParams none;
    // No array is allocated at all, yet two points are printed with zero coordinates: the loop
    // follows lastPoint, not the array sizes.
    none.lastPoint = 1;
    EXPECT_EQ(TextOf(none),
              "Collocations points from 1 to 2, polarization "
              "\nPoint number 1, X-coordinate =  0.0000000000, Y-coordinate =  0.0000000000\n"
              "\nPoint number 2, X-coordinate =  0.0000000000, Y-coordinate =  0.0000000000\n");
}

TEST(NearFieldSide, TextKeepsItsDecimalPointInACommaLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the query
    // returned.
    const std::string saved = old ? old : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restoring.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    CNearFieldSideParams side;
    ASSERT_EQ(side.Allocate(1, 1, 0), 0);
    side.collocationX.SetAt(0.5, 1);
    const std::string text = TextOf(side);
    // The locale belongs to the whole process, so it is put back before the result is checked and
    // before other tests print numbers.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_NE(text.find("X-coordinate =  0.5000000000"), std::string::npos);
}

TEST(NearFieldRecord, OneOrTwoSidesInTheStream) {
    CNearFieldParams one;
    one.filled = 1;
    ASSERT_EQ(one.upper.Allocate(1, 1, 0), 0);
    ASSERT_EQ(one.lower.Allocate(2, 0, 1), 0); // not stored: only one side
    CStorage upperOnly;
    one.upper.Store(&upperOnly);

    CStorage s;
    one.Store(&s);
    // The record starts with two single bytes, twoSides and then filled, followed by the upper
    // side in its own stream form. With the 204 bytes of this upper side the record takes 206.
    Bytes expected = {0, 1};
    const Bytes side = StoredBytes(upperOnly);
    expected.insert(expected.end(), side.begin(), side.end());
    EXPECT_EQ(StoredBytes(s), expected);

    // The flag alone decides whether the lower side is written; its data was there before and did
    // not reach the first stream.
    one.twoSides = 1;
    CStorage both;
    one.Store(&both);
    CStorage lowerOnly;
    one.lower.Store(&lowerOnly);
    EXPECT_EQ(both.GetSize(), 2 + upperOnly.GetSize() + lowerOnly.GetSize());

    CNearFieldParams back;
    // Load learns from the first byte that a second side follows, so reading ends exactly at the
    // end of the stream.
    back.Load(&both);
    EXPECT_EQ(both.GetRemaining(), 0);
    EXPECT_EQ(back.twoSides, 1);
    EXPECT_EQ(back.filled, 1);
    EXPECT_EQ(back.lower.lastPoint, 2);
    EXPECT_EQ(back.lower.hasTM, 1);
    back.Free();
    EXPECT_EQ(back.twoSides, 0);
    EXPECT_EQ(back.filled, 0);
    EXPECT_EQ(back.upper.lastPoint, -1);
}

TEST(StepOutParams, NewRecordAndAFailedStepWithoutResults) {
    CStepOutParams step;
    // A new record has a default status and no results, which is also all that a failed step has
    // to carry.
    EXPECT_EQ(step.status, CTaskResult());
    EXPECT_EQ(step.outParams, nullptr);
    EXPECT_EQ(step.transmittedOrders, nullptr);
    EXPECT_EQ(step.nearField, nullptr);

    // A computed step owns its results; FreeResults releases the block and deletes them all.
    step.outParams = std::make_unique<COutParams>();
    step.outParams->Init();
    step.outParams->SetReflectedOrders(-1, 1, false);
    step.transmittedOrders = std::make_unique<COutParamsForTransmittedOrders>();
    step.nearField = std::make_unique<CNearFieldParams>();
    // The results are held by unique_ptr, so moving the record hands over the same objects instead
    // of copying them.
    CStepOutParams moved = std::move(step);
    EXPECT_EQ(moved.outParams->GetMaxReflectedOrder(), 1);
    moved.status.ok = 0;
    moved.status.category = CATEGORY_CHECK;
    // FreeResults drops the results but leaves the status alone, so the reason for a failure
    // outlives them.
    moved.FreeResults();
    EXPECT_EQ(moved.outParams, nullptr);
    EXPECT_EQ(moved.nearField, nullptr);
    EXPECT_EQ(moved.status.category, CATEGORY_CHECK);
}

} // namespace
