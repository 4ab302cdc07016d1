/*
 * Tests Alert against real QMessageBox instances, driven by timers that find the active modal
 * widget and press its keys or buttons while the modal loop runs. The tests also cover the
 * responder hooks that answer in place of a person. The checks include the suppression check box,
 * default and escape buttons, sheet alerts that appear on the next event turn, and the response
 * codes they report, which are counted from firstButtonReturn.
 */
#include "platform/Alert.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Answers the real alert box once it is up: ticks its check box when asked to and
// presses its first button. Records what the box offered.
struct Person {
    bool tick = false;
    bool sawCheckBox = false;
    QString checkBoxText;

    void answerNextBox() {
        // Polls every 10 ms because runModalWithAnswer blocks in its own loop. The timer stops and
        // deletes itself once it has found the box.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [this, poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll->stop();
            poll->deleteLater();
            sawCheckBox = box->checkBox() != nullptr;
            if (box->checkBox()) {
                checkBoxText = box->checkBox()->text();
                box->checkBox()->setChecked(tick);
            }
            box->buttons().last()->click();
        });
        poll->start(10);
    }
};

TEST(Alert, TheRealBoxOffersItsSuppressionCheckBoxOnlyWhenAsked) {
    struct Case {
        const char* what;
        bool shows;
        bool tick;
        AlertAnswer expected;
    };
    // Every case offers a single button, so the answer is always index 0. The suppression flag is
    // on only when the box is both shown and ticked.
    const std::vector<Case> cases = {
        {"no box", false, true, {0, false}},
        {"box left empty", true, false, {0, false}},
        {"box ticked", true, true, {0, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Person person;
        person.tick = c.tick;
        person.answerNextBox();
        AlertRequest request{"Message", "Details", {"Okay"}};
        request.showsSuppressionButton = c.shows;
        const AlertAnswer answer = Alert::runModalWithAnswer(request);
        EXPECT_EQ(answer.button, c.expected.button);
        EXPECT_EQ(answer.suppressionButtonOn, c.expected.suppressionButtonOn);
        EXPECT_EQ(person.sawCheckBox, c.shows);
        if (c.shows) {
            EXPECT_EQ(person.checkBoxText, Alert::suppressionButtonTitle());
        }
    }
}

TEST(Alert, ReturnAndEscapePressTheButtonsTheyAreGiven) {
    struct Case {
        const char* what;
        int defaultButton;
        int escapeButton;
        Qt::Key key;
        int chosen;
    };
    // Escape -1 means no escape button is named. A default of 7, with only two buttons, falls back
    // to the first button.
    const std::vector<Case> cases = {
        {"Return, nothing said: the first", 0, -1, Qt::Key_Return, 0},
        {"Return on a chosen default", 1, -1, Qt::Key_Return, 1},
        {"Escape on a chosen escape button", 0, 1, Qt::Key_Escape, 1},
        {"a default out of range: the first", 7, -1, Qt::Key_Return, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 50 ms single shot fires inside the modal loop that runModal starts.
        QTimer::singleShot(50, [key = c.key] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, key);
        });
        AlertRequest request{"Message", "Details", {"Contact Support", "Quit"}};
        request.defaultButton = c.defaultButton;
        request.escapeButton = c.escapeButton;
        EXPECT_EQ(Alert::runModal(request), c.chosen);
    }
}

TEST(Alert, ResponderOfEitherKindStandsInForThePerson) {
    // This responder always picks the last button. Used for runModalWithAnswer, it reports the
    // suppression box as off.
    Alert::setResponder(
        [](const AlertRequest& request) { return int(request.buttons.size()) - 1; });
    AlertRequest request{"Message", "", {"One", "Two"}};
    request.showsSuppressionButton = true;
    EXPECT_EQ(Alert::runModal(request), 1);
    EXPECT_FALSE(Alert::runModalWithAnswer(request).suppressionButtonOn)
        << "a responder that only picks a button leaves the box empty";

    // An answer responder's tick counts only when the request shows the box.
    Alert::setAnswerResponder([](const AlertRequest&) { return AlertAnswer{0, true}; });
    EXPECT_TRUE(Alert::runModalWithAnswer(request).suppressionButtonOn);
    request.showsSuppressionButton = false;
    EXPECT_FALSE(Alert::runModalWithAnswer(request).suppressionButtonOn)
        << "nobody can tick a box that was not shown";
    Alert::setResponder({});
}

} // namespace

namespace {

TEST(AlertSheet, ComesUpOnItsWindowOnTheNextTurnAndAnswersWithResponseCodes) {
    QWidget window;
    window.show();
    struct Case {
        int button;
        bool tick;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.button);
        std::optional<std::pair<int, bool>> answer;
        // The fourth field is on, and the box is expected to carry a check box.
        Alert::beginSheetModalForWindow(
            {"Delete?", "Really.", {"Delete", "Cancel"}, true}, &window,
            [&](int code, bool suppress) { answer = std::make_pair(code, suppress); });
        // The sheet is built on a later event turn, so no box exists right after the call.
        EXPECT_EQ(window.findChild<QMessageBox*>(), nullptr) << "not before the next turn";
        QMessageBox* box = nullptr;
        ASSERT_TRUE(TestSupport::processEventsUntil([&] {
            box = window.findChild<QMessageBox*>();
            return box && box->isVisible();
        }));
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_EQ(box->text(), "Delete?");
        box->checkBox()->setChecked(c.tick);
        box->buttons().at(c.button)->click();
        ASSERT_TRUE(TestSupport::processEventsUntil([&] { return answer.has_value(); }));
        // The code is firstButtonReturn plus the index of the clicked button.
        EXPECT_EQ(answer->first, Alert::firstButtonReturn + c.button);
        EXPECT_EQ(answer->second, c.tick);
        // Waits for the box to go, so the next case does not find the old one.
        TestSupport::processEventsUntil([&] { return !window.findChild<QMessageBox*>(); });
    }
}

TEST(AlertSheet, WithoutButtonsNamedOffersTheDefaultOne) {
    QWidget window;
    window.show();
    std::optional<int> code;
    // With no buttons named, one default button appears and reports firstButtonReturn.
    Alert::beginSheetModalForWindow({"Please enter a group name", {}, {}}, &window,
                                    [&](int returnCode, bool) { code = returnCode; });
    QMessageBox* box = nullptr;
    ASSERT_TRUE(TestSupport::processEventsUntil([&] {
        box = window.findChild<QMessageBox*>();
        return box && box->isVisible();
    }));
    ASSERT_EQ(box->buttons().size(), 1);
    box->buttons().front()->click();
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, Alert::firstButtonReturn);
}

} // namespace
