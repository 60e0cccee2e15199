// The module's callbacks let nothing unwind into the C code that calls
// them: a failure ends in the fallback, said once on standard error.
#include "app/accessibility/contained.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

using accessibility::atspi::contained;

TEST(Contained, AFailureEndsInTheFallbackAndIsSaid) {
    // The noexcept operator reads the declaration and runs nothing, so a contained that could
    // throw into its C caller stops the build here.
    static_assert(noexcept(contained("x", 0, [] { return 1; })));
    EXPECT_EQ(contained("a look", 7, [] { return 3; }), 3) << "work that succeeds";
    const struct {
        void (*fail)();
        const char* said;
    } failures[] = {
        {[] { throw std::runtime_error("no room"); },
         "lorventa: warning: screen-reader support: a look failed: no room\n"},
        {[] { throw std::bad_alloc(); },
         "lorventa: warning: screen-reader support: a look failed: std::bad_alloc\n"},
        {[] { throw 42; }, "lorventa: warning: screen-reader support: a look failed\n"},
    };
    // An exception's what() follows the colon; the thrown int carries no text, so its line ends
    // after the word failed.
    for (const auto& failure : failures) {
        testing::internal::CaptureStderr();
        const int got = contained("a look", 7, [&] {
            failure.fail();
            return 3;
        });
        // The work would have returned 3, so a 7 can come from the fallback alone.
        EXPECT_EQ(got, 7);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), failure.said);
        testing::internal::CaptureStderr();
        bool after = false;
        // The form without a fallback, for work that returns nothing: after stays false because
        // the throw leaves the lambda for good.
        contained("a look", [&] {
            failure.fail();
            after = true;
        });
        EXPECT_FALSE(after);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), failure.said);
    }
}

} // namespace
