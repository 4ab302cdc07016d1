/*
 * Runs alerts either through a responder function installed in a single static slot or through a
 * real QMessageBox. runModalWithAnswer and beginSheetModalForWindow both try the responder first.
 * fill builds the box and keeps its buttons in the request's order, and answerOf maps the clicked
 * button back to its index. Sheet answers add firstButtonReturn to that index.
 */
#include "platform/Alert.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace Alert {
namespace {
// One slot for both kinds of responder, so that installing either replaces the other.
AnswerResponder& responder() {
    // This function-local static is the single slot both setters write.
    static AnswerResponder current;
    return current;
}

std::vector<QAbstractButton*> fill(QMessageBox& box, const AlertRequest& request);
AlertAnswer answerOf(const QMessageBox& box, const std::vector<QAbstractButton*>& buttons);
} // namespace

QString suppressionButtonTitle() {
    return QStringLiteral("Do not show this message again");
}

void setResponder(Responder r) {
    if (!r) {
        responder() = {};
        return;
    }
    // A responder that answers only a button is wrapped so that it always reports the check box as
    // unticked.
    responder() = [r = std::move(r)](const AlertRequest& request) {
        return AlertAnswer{r(request), false};
    };
}

void setAnswerResponder(AnswerResponder r) {
    responder() = std::move(r);
}

int runModal(const AlertRequest& request) {
    return runModalWithAnswer(request).button;
}

AlertAnswer runModalWithAnswer(const AlertRequest& request) {
    if (responder()) {
        AlertAnswer answer = responder()(request);
        // A responder cannot report a tick in a check box the request did not ask for.
        answer.suppressionButtonOn = answer.suppressionButtonOn && request.showsSuppressionButton;
        return answer;
    }
    QMessageBox box;
    std::vector<QAbstractButton*> buttons = fill(box, request);
    box.exec();
    return answerOf(box, buttons);
}

void beginSheetModalForWindow(const AlertRequest& request, QWidget* window, SheetHandler handler) {
    QPointer<QWidget> parent = window;
    // The box comes up on the next turn of the event loop. The QPointer turns null if the window
    // is deleted before then, and the box is then application-modal with no parent.
    QTimer::singleShot(0, [request, parent, handler = std::move(handler)] {
        if (responder()) {
            const AlertAnswer answer = runModalWithAnswer(request);
            // The index is offset for sheets: button 1 gives the handler 1001.
            handler(firstButtonReturn + answer.button, answer.suppressionButtonOn);
            return;
        }
        auto* box = new QMessageBox(parent);
        // The box deletes itself after closing; the finished handler reads it before that happens.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        const std::vector<QAbstractButton*> buttons = fill(*box, request);
        QObject::connect(box, &QMessageBox::finished, box, [box, buttons, handler] {
            const AlertAnswer answer = answerOf(*box, buttons);
            handler(firstButtonReturn + answer.button, answer.suppressionButtonOn);
        });
        box->open();
    });
}
} // namespace Alert

namespace Alert {
namespace {
std::vector<QAbstractButton*> fill(QMessageBox& box, const AlertRequest& request) {
    box.setIcon(QMessageBox::Warning);
    box.setText(request.messageText);
    box.setInformativeText(request.informativeText);
    std::vector<QAbstractButton*> buttons;
    for (const QString& title : request.buttons)
        buttons.push_back(box.addButton(title, QMessageBox::AcceptRole));
    // With no buttons named, the platform's own single default button.
    if (buttons.empty())
        buttons.push_back(box.addButton(QMessageBox::Ok));
    const auto valid = [&buttons](int index) { return index >= 0 && index < int(buttons.size()); };
    box.setDefaultButton(static_cast<QPushButton*>(
        buttons.at(valid(request.defaultButton) ? request.defaultButton : 0)));
    if (valid(request.escapeButton))
        box.setEscapeButton(buttons.at(request.escapeButton));
    if (request.showsSuppressionButton)
        box.setCheckBox(new QCheckBox(suppressionButtonTitle()));
    return buttons;
}

AlertAnswer answerOf(const QMessageBox& box, const std::vector<QAbstractButton*>& buttons) {
    AlertAnswer answer;
    // When none of the listed buttons was clicked, the answer is the last button: closing a
    // three-button box gives 2.
    answer.button = int(buttons.size()) - 1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            answer.button = int(i);
    }
    answer.suppressionButtonOn = box.checkBox() && box.checkBox()->isChecked();
    return answer;
}
} // namespace
} // namespace Alert
