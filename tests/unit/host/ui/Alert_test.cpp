// Modal alerts: answered with the default button, recorded with their
// buttons, reported as host messages.
#include "CAlert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Diagnostics.h"
#include "ui/AlertRecorder.h"

namespace {

// ModalAlert answers at once with its default button's number: 1 of one button, 2 of three. The
// recorder keeps only the buttons given, so the null strings drop out of the first alert, and each
// message also reaches the host's diagnostics with "alert: " in front.
TEST(Alert, IsAnsweredWithItsDefaultButtonAndRecorded) {
    auto& recorder = pagehost::AlertRecorder::Instance();
    // Both singletons outlive a test, so they are emptied first and the counts below see only
    // these two alerts.
    recorder.Clear();
    pagehost::Diagnostics::Instance().SetQuiet(true);
    pagehost::Diagnostics::Instance().Clear();

    EXPECT_EQ(CAlert::ModalAlert(PMString("first"), PMString("OK"), kNullString, kNullString, 1, 1),
              1);
    EXPECT_EQ(CAlert::ModalAlert(PMString("second"), PMString("Yes"), PMString("No"),
                                 PMString("Later"), 2, 3),
              2);

    ASSERT_EQ(recorder.Alerts().size(), 2u);
    EXPECT_EQ(recorder.Alerts()[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(recorder.Alerts()[1].buttons, (std::vector<std::string>{"Yes", "No", "Later"}));
    EXPECT_EQ(recorder.Alerts()[1].defaultButton, 2);
    EXPECT_EQ(recorder.Messages(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(pagehost::Diagnostics::Instance().Messages(),
              (std::vector<std::string>{"alert: first", "alert: second"}));
    // Emptied again so later tests start with no recorded alerts.
    recorder.Clear();
}

}  // namespace
