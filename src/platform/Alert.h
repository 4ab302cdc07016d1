#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct AlertRequest {
    QString messageText;
    QString informativeText;
    QStringList buttons;
    // A check box under the text for the person to say "do not show this again".
    bool showsSuppressionButton = false;
    // The button Return presses (the first, unless said otherwise).
    int defaultButton = 0;
    // The button Escape presses; -1 leaves it to the toolkit.
    int escapeButton = -1;
};

struct AlertAnswer {
    int button = 0;
    bool suppressionButtonOn = false; // false when the box was not shown
};

// Modal alerts. Tests replace the person at the screen with a responder.
namespace Alert {
// The text of the suppression check box.
QString suppressionButtonTitle();

// Answers the index of the button chosen.
int runModal(const AlertRequest& request);
// The button chosen and the state of the suppression check box.
AlertAnswer runModalWithAnswer(const AlertRequest& request);

using Responder = std::function<int(const AlertRequest&)>;
void setResponder(Responder responder); // empty: real alerts again
// A responder that can also tick the suppression check box.
using AnswerResponder = std::function<AlertAnswer(const AlertRequest&)>;
void setAnswerResponder(AnswerResponder responder); // empty: real alerts again

// The response code of the first button of an alert run as a sheet; the next
// buttons follow it.
constexpr int firstButtonReturn = 1000;
using SheetHandler = std::function<void(int returnCode, bool suppressionButtonOn)>;
// Attaches the alert to `window` on the next turn of the event loop, modal for
// that window only; `handler` runs when the person answers.
void beginSheetModalForWindow(const AlertRequest& request, QWidget* window, SheetHandler handler);
} // namespace Alert
