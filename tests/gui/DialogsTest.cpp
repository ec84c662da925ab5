/*
 * Drives the program's dialogs without a person at the screen: first the scripted dialogs that
 * tests install in place of real ones, then the Qt widgets themselves. A widget dialog blocks its
 * caller, so a test queues its answer with whenDialogShows, then makes the call; the answer
 * inspects and closes the dialog from inside that call, and what it noted in captured locals is
 * checked afterwards. Progress windows and the find popup do not block and are worked directly. An
 * installed script stays in place until the next install(), which reports whatever the old one
 * left unused.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "gui/Dialogs.h"
#include "gui/FileRequester.h"
#include "gui/FindPopup.h"
#include "gui/WidgetDialogProvider.h"
#include "gui/WidgetProgress.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Runs `answer` on the modal dialog as soon as it is shown. A dialog that the answer left open is
// closed, so a failing test does not wait for a person.
void whenDialogShows(std::function<void(QWidget*)> answer)
{
    // A zero timer fires only when an event loop runs, here the one inside the blocking dialog
    // call, so this has to be called before the dialog is opened. The function is copied into the
    // timer, but locals that it captured by reference must live until the dialog has returned.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // An ASSERT in a lambda leaves only that lambda. The test itself goes on, so its later
        // checks still run after such a failure.
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
        // Accepting or rejecting only hides the dialog and tells its loop to end; the blocking
        // call cannot return before this timer does, so the dialog still exists here. An ASSERT
        // that fails inside `answer` also arrives at this point, with the dialog open.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
}

// The Alt keys that lead to more than one shown control of `dialog`: Qt then only moves the keyboard
// between them, and a key such as Alt+N would not answer "Nein".
QStringList sharedAltKeys(const QWidget* dialog)
{
    // Counts by key, not by text: "&Nein" and "&Name" both give Alt+N, which then has the value 2
    // and is reported. The map also keeps the result sorted.
    QMap<QString, int> uses;
    const auto count = [&uses](const QString& text) {
        // A text without a marked letter gives an empty sequence and is not counted.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            ++uses[key.toString()];
    };
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            count(button->text());
    }
    // A label's marked letter works only through its buddy, the control that receives the
    // keyboard, so labels without one cannot clash.
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && label->buddy())
            count(label->text());
    }
    QStringList shared;
    for (auto use = uses.cbegin(); use != uses.cend(); ++use) {
        if (use.value() > 1)
            shared << use.key();
    }
    return shared;
}

// The marks for Alt keys are removed and the texts sorted, because the order of the buttons in a
// message box depends on the platform's style.
QStringList buttonTexts(const QMessageBox* box)
{
    QStringList texts;
    for (const QAbstractButton* button : box->buttons())
        texts << button->text().remove(QLatin1Char('&'));
    texts.sort();
    return texts;
}

// Answers are queued before the calls and used up in the same order; a notification returns
// nothing but has to be announced as well.
TEST(ScriptedDialogsTest, AnswersInOrderAndRecordsWhatWasShown)
{
    ScriptedDialogs* dialogs = ScriptedDialogs::install();
    dialogs->answerProceed(0);
    dialogs->answerFile(QStringLiteral("/tmp/x.ini"));
    dialogs->expectNotify();

    EXPECT_EQ(gui::Proceed(QStringLiteral("Speichern?"), true), 0);
    EXPECT_EQ(
        gui::RequestFile(QStringLiteral("Titel"), QStringLiteral("ini"), true), QStringLiteral("/tmp/x.ini"));
    gui::Notify(QStringLiteral("Fehler"), true);

    // Stops the test here if the count is wrong, because the lines below index into the list.
    ASSERT_EQ(dialogs->shown().size(), 3u);
    EXPECT_EQ(dialogs->shown()[0].text, QStringLiteral("Speichern?"));
    EXPECT_TRUE(dialogs->shown()[0].serious);
    EXPECT_EQ(dialogs->shown()[1].kind, ScriptedDialogs::Kind::RequestFile);
    EXPECT_EQ(dialogs->shown()[1].extensions, QStringLiteral("ini"));
    EXPECT_TRUE(dialogs->shown()[1].save);
    EXPECT_EQ(dialogs->pending(), 0);
}

TEST(ScriptedDialogsTest, UnexpectedOrLeftOverDialogsFailTheTest)
{
    // The macro passes only if its statement produces exactly one non-fatal failure containing the
    // given text. The inner EXPECT_EQ therefore has to hold: an unexpected question still returns
    // -1, the answer for cancel, so the caller can go on.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(gui::Proceed(QStringLiteral("Wirklich?")), -1), "unexpected question: Wirklich?");
    ScriptedDialogs* dialogs = ScriptedDialogs::install();
    dialogs->answerProceed(1);
    // A queued answer for a question does not serve a file requester. The requester fails and
    // returns an empty name, and the queued 1 stays unused, which is what the next install()
    // complains about.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(gui::RequestFile(QStringLiteral("Datei"), QStringLiteral("ini")), QString()),
        "unexpected file requester: Datei");
    EXPECT_NONFATAL_FAILURE(ScriptedDialogs::install(), "scripted answer never used: question");
}

TEST(ScriptedDialogsTest, ProgressRecordsItsStepsAndCancelsWhereScripted)
{
    ScriptedDialogs* dialogs = ScriptedDialogs::install();
    // Steps count from 1, so the first step returns true and the second returns false.
    dialogs->cancelProgressAt(2);
    {
        const auto cancelled = gui::ShowProgress(QStringLiteral("Datei wird geladen \u2026"));
        EXPECT_TRUE(cancelled->step(QStringLiteral("1 Block")));
        EXPECT_FALSE(cancelled->step(QStringLiteral("2 Bl\u00f6cke")));
        EXPECT_FALSE(cancelled->step(QStringLiteral("3 Bl\u00f6cke"))) << "a cancel stays";
    }
    // The scripted cancel was used up by the first progress, so this one runs through its second
    // step undisturbed.
    const auto unscripted = gui::ShowProgress(QStringLiteral("Datei wird gespeichert \u2026"));
    EXPECT_TRUE(unscripted->step(QStringLiteral("1 Block")));
    EXPECT_TRUE(unscripted->step(QStringLiteral("2 Bl\u00f6cke")));

    ASSERT_EQ(dialogs->progress().size(), 2u);
    EXPECT_EQ(dialogs->progress()[0].heading, QStringLiteral("Datei wird geladen \u2026"));
    // All three steps are recorded, also the two that were answered with false.
    EXPECT_EQ(dialogs->progress()[0].steps.size(), 3);
    EXPECT_TRUE(dialogs->progress()[0].cancelled);
    EXPECT_FALSE(dialogs->progress()[1].cancelled);
    EXPECT_TRUE(dialogs->shown().empty()) << "progress is no dialog that needs an answer";
    // No progress follows this cancel, so it is still waiting when install() replaces the script,
    // and is reported like an unused answer.
    EXPECT_NONFATAL_FAILURE(
        {
            dialogs->cancelProgressAt(1);
            ScriptedDialogs::install();
        },
        "scripted cancel at step 1 never used");
}

// Shown at once here (a threshold of 0), so that no test waits for the real half second.
TEST(WidgetDialogsTest, ProgressShowsHeadingAndStepAndAbbrechenCancels)
{
    QWidget window;
    window.show();
    gui::WidgetProgress progress(QStringLiteral("Datei wird geladen \u2026"), std::chrono::milliseconds(0));
    // The dialog is created by a step, not by the constructor; until then there is nothing to look
    // at.
    EXPECT_EQ(progress.dialog(), nullptr);

    EXPECT_TRUE(progress.step(QStringLiteral("a.ini\n5 Bl\u00f6cke gelesen")));

    QProgressDialog* dialog = progress.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The label is the heading, a line break and the step's own text, which may itself have
    // several lines.
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Datei wird geladen \u2026\na.ini\n5 Bl\u00f6cke gelesen"));
    QPushButton* cancel = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Abbrechen"))
            cancel = button;
    }
    ASSERT_NE(cancel, nullptr);
    // The click does not stop anything by itself. The work learns of it from the result of its
    // next step, so it has to check that result each time.
    cancel->click();
    EXPECT_FALSE(progress.step(QStringLiteral("a.ini\n6 Bl\u00f6cke gelesen")));
}

// The platform drops a request to close a window that a modal dialog blocks, so the dialog is not modal
// (the end-to-end test close_during_progress closes the window through the window manager); the window
// below takes no input meanwhile, but its keys pressed in the dialog run its shortcuts.
TEST(WidgetDialogsTest, ProgressKeepsInputFromTheWindowBelowButPassesItsKeysAndCloseRequests)
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Knopf"), &window);
    int clicks = 0, closeKeys = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &window);
    QObject::connect(closeKey, &QShortcut::activated, [&] { ++closeKeys; });
    window.show();
    window.activateWindow();
    // Activation is granted by the window system some time after the request, and the shortcut and
    // parent checks below depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Held by pointer so that the progress can be ended in the middle of the test while the window
    // lives on.
    auto progress = std::make_unique<gui::WidgetProgress>(
        QStringLiteral("Datei wird gespeichert …"), std::chrono::milliseconds(0));
    EXPECT_TRUE(progress->step(QStringLiteral("a.ini")));
    QProgressDialog* dialog = progress->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_EQ(dialog->parentWidget(), &window);

    // With a non-modal dialog Qt does not block this click by itself, so a count of 0 shows that
    // the progress keeps it away.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0) << "the window below takes no input";
    // The key is sent to the dialog although the shortcut belongs to the window below, so it has
    // to be passed on to be counted.
    QTest::keyClick(dialog, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(closeKeys, 1);
    QTest::keyClick(dialog, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(closeKeys, 1) << "a key the window does not bind";

    // Destroying the progress is what gives the window its input back.
    progress.reset();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1) << "the window takes input again";
}

// Work that a dialog asks for (the rename question reading the folder's files) shows its progress over that
// dialog, also before the window manager has made the dialog the active window.
TEST(WidgetDialogsTest, ProgressOfWorkAskedForInADialogIsShownOverIt)
{
    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QDialog question(&window);
    question.setModal(true);
    // Keeps the question from becoming the active window, which produces the moment to be tested:
    // a modal dialog is up, but the window below still counts as active.
    question.setAttribute(Qt::WA_ShowWithoutActivating);
    question.show();
    // Makes sure of that starting point; with the question already active, the parent check below
    // would prove less.
    ASSERT_NE(QApplication::activeWindow(), &question);
    gui::WidgetProgress progress(
        QStringLiteral("Plugindateien im Ordner werden gelesen …"), std::chrono::milliseconds(0));
    EXPECT_TRUE(progress.step(QStringLiteral("Gelesen: 10 %")));
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_EQ(progress.dialog()->parentWidget(), &question);
}

// The bar shows how much of the work is done, not a busy stripe.
TEST(WidgetDialogsTest, ProgressShowsTheShareDone)
{
    gui::WidgetProgress progress(QStringLiteral("Datei wird geladen \u2026"), std::chrono::milliseconds(0));
    // The share is in thousandths, so 250 is a quarter. It is set before any step, when no dialog
    // exists yet, and must still show once the first step creates one.
    progress.setShare(250);
    EXPECT_TRUE(progress.step(QStringLiteral("a.ini")));
    QProgressDialog* dialog = progress.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->minimum(), 0);
    EXPECT_EQ(dialog->maximum(), 1000);
    EXPECT_EQ(dialog->value(), 250);
    // 1200 lies beyond the maximum of 1000 and has to end up as 1000.
    progress.setShare(1200);
    progress.step(QStringLiteral("a.ini"));
    // The value is read only after another step 40 ms later, so the test does not demand that a
    // step following closely on the one before updates the bar.
    QTest::qWait(40);
    progress.step(QStringLiteral("a.ini"));
    // By default a QProgressDialog resets itself on reaching its maximum, and its value falls to
    // -1; a full bar stays at 1000 only with that turned off.
    EXPECT_EQ(dialog->value(), 1000) << "never beyond the end";
}

// Covers the three results: 1 for Ja, 0 for Nein and -1 for Abbrechen or Escape. Callers must tell
// 0 from -1, since both mean that the user did not say yes.
TEST(WidgetDialogsTest, QuestionOffersGermanYesNoCancelAndEscapeCancels)
{
    gui::WidgetDialogProvider dialogs;
    QStringList texts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenDialogShows([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        texts = buttonTexts(box);
        icon = box->icon();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.proceed(QStringLiteral("Speichern?"), true), -1);
    EXPECT_EQ(
        texts, (QStringList {QStringLiteral("Abbrechen"), QStringLiteral("Ja"), QStringLiteral("Nein")}));
    EXPECT_EQ(icon, QMessageBox::Warning);

    // The box's type was checked in the first round, so a static_cast is enough from here on.
    whenDialogShows(
        [](QWidget* dialog) { static_cast<QMessageBox*>(dialog)->button(QMessageBox::No)->click(); });
    EXPECT_EQ(dialogs.proceed(QStringLiteral("Speichern?"), false), 0);
    whenDialogShows(
        [](QWidget* dialog) { static_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(dialogs.proceed(QStringLiteral("Speichern?"), false), 1);
}

TEST(WidgetDialogsTest, YesNoQuestionOffersJaAndNeinAndEscapeSaysNo)
{
    gui::WidgetDialogProvider dialogs;
    QStringList texts;
    whenDialogShows([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        texts = buttonTexts(box);
        // There is no cancel button here, so Escape has to fall to Nein and come back as false.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogs.confirm(QStringLiteral("Entfernen?")));
    EXPECT_EQ(texts, (QStringList {QStringLiteral("Ja"), QStringLiteral("Nein")}));

    // Enter presses the default button, so this fails if Ja ever becomes the default.
    whenDialogShows([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    EXPECT_FALSE(dialogs.confirm(QStringLiteral("Entfernen?"))) << "Enter keeps what the user has";
    whenDialogShows(
        [](QWidget* dialog) { static_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(dialogs.confirm(QStringLiteral("Entfernen?")));
}

TEST(WidgetDialogsTest, SeriousMessageShowsTheCriticalIcon)
{
    gui::WidgetDialogProvider dialogs;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenDialogShows([&](QWidget* dialog) {
        auto* box = static_cast<QMessageBox*>(dialog);
        text = box->text();
        icon = box->icon();
        // Closes the message as its button would; without this the helper would report an open
        // dialog.
        box->accept();
    });
    dialogs.notify(QStringLiteral("Die Datei x konnte nicht geladen werden!"), true);
    EXPECT_EQ(text, QStringLiteral("Die Datei x konnte nicht geladen werden!"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(WidgetDialogsTest, SaveRequesterProposesTheExtensionAndAcceptsOthers)
{
    gui::WidgetDialogProvider dialogs;
    // The extension is only a proposal: "/tmp/plugin" becomes "/tmp/plugin.ini", while the typed
    // ".txt" is kept.
    const struct
    {
        const char* typed;
        const char* chosen;
    } cases[] = {{"/tmp/plugin", "/tmp/plugin.ini"}, {"/tmp/plugin.txt", "/tmp/plugin.txt"}};
    for (const auto& c : cases) {
        QString suffix;
        QStringList filters;
        whenDialogShows([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            suffix = files->defaultSuffix();
            filters = files->nameFilters();
            files->selectFile(QString::fromLatin1(c.typed));
            // QFileDialog declares accept() as protected, so it is called through the base class;
            // being virtual, the file dialog's own version still runs.
            static_cast<QDialog*>(files)->accept();
        });
        EXPECT_EQ(dialogs.requestFile(QStringLiteral("Wählen Sie bitte einen Speicherort aus"),
                      QStringLiteral("ini"), true, {}),
            QString::fromLatin1(c.chosen));
        EXPECT_EQ(suffix, QStringLiteral("ini"));
        // value(0) gives an empty string for an empty list, so a missing filter fails the check
        // instead of reading past the end.
        EXPECT_EQ(filters.value(0), QStringLiteral("*.ini"));
    }
}

TEST(WidgetDialogsTest, TheProposedExtensionIsAddedOnceToANameWithoutOne)
{
    // Dots at the end are dropped before the extension is added, so "name.." becomes "name.ini"
    // and not "name...ini". Only the last part of the path counts: the dot in "v1.2" is no
    // extension. A name that is just ".ini" stays as it is, and so does "..", which names a
    // folder.
    const struct
    {
        const char* typed;
        const char* named;
    } cases[] = {
        {"/tmp/name", "/tmp/name.ini"},
        {"/tmp/name.", "/tmp/name.ini"},
        {"/tmp/name..", "/tmp/name.ini"},
        {"/tmp/name.ini", "/tmp/name.ini"},
        {"/tmp/name.txt", "/tmp/name.txt"},
        {"/tmp/v1.2/name.", "/tmp/v1.2/name.ini"},
        {"/tmp/v1.2/name", "/tmp/v1.2/name.ini"},
        {"/tmp/.ini", "/tmp/.ini"},
        {"/tmp/..", "/tmp/.."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gui::FileRequester::withExtension(QString::fromLatin1(c.typed), QStringLiteral("ini")),
            QString::fromLatin1(c.named))
            << c.typed;
    }
}

// Whether an existing file may be replaced is the program's question, asked once it knows the save may go
// on: the requester gives the final name without asking.
TEST(WidgetDialogsTest, SaveRequesterGivesTheFinalNameWithoutAskingAboutOverwriting)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("name.ini"));
    // Creates the file empty; the temporary QFile closes it at the end of the statement. "name."
    // and "name" both lead to this file, so these are the cases in which a question about
    // overwriting could come up.
    QFile(existing).open(QIODevice::WriteOnly);
    gui::WidgetDialogProvider dialogs;
    const struct
    {
        const char* typed;
        QString chosen;
    } cases[] = {
        {"name.", existing},
        {"name", existing},
        {"new.", folder.filePath(QStringLiteral("new.ini"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString question;
        whenDialogShows([&](QWidget* dialog) {
            dialog->activateWindow();
            // Without an active window there would be no focus widget to type into.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            // A question shown over the requester would wait for an answer: it is noted and closed.
            QTimer::singleShot(0, [&] {
                // A question opened by the Return key below would run an event loop of its own,
                // and in it this timer would find the box on top. If the requester itself is still
                // on top, the cast gives null and nothing is noted.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    question = box->text();
                    box->reject();
                }
            });
            // Typed into the name field, which has the keyboard, as the user does.
            QWidget* field = QApplication::focusWidget();
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            QTest::keyClick(field, Qt::Key_Return);
        });
        EXPECT_EQ(dialogs.requestFile(QStringLiteral("Wählen Sie bitte einen Speicherort aus"),
                      QStringLiteral("ini"), true, folder.path()),
            c.chosen);
        EXPECT_EQ(question, QString());
    }
}

TEST(WidgetDialogsTest, RequestersStartInTheGivenFolder)
{
    QTemporaryDir folder;
    gui::WidgetDialogProvider dialogs;
    // Opening and saving are set up differently, so the starting folder is checked for both.
    for (const bool save : {false, true}) {
        QString shown;
        whenDialogShows([&](QWidget* dialog) {
            shown = static_cast<QFileDialog*>(dialog)->directory().absolutePath();
            static_cast<QFileDialog*>(dialog)->reject();
        });
        EXPECT_EQ(dialogs.requestFile(QStringLiteral("Datei"), QStringLiteral("ini"), save, folder.path()),
            QString());
        EXPECT_EQ(shown, folder.path());
    }
}

// An empty name is the only sign of a cancelled requester, so callers have to test for it before
// using the result.
TEST(WidgetDialogsTest, OpenRequesterOffersOnlyTheExtensionAndCancelGivesEmpty)
{
    gui::WidgetDialogProvider dialogs;
    QStringList filters;
    QString title;
    whenDialogShows([&](QWidget* dialog) {
        auto* files = static_cast<QFileDialog*>(dialog);
        filters = files->nameFilters();
        title = files->windowTitle();
        files->reject();
    });
    EXPECT_EQ(dialogs.requestFile(QStringLiteral("Wählen Sie eine Pluginkonfigurationsdatei aus"),
                  QStringLiteral("ini"), false, {}),
        QString());
    EXPECT_EQ(filters, QStringList {QStringLiteral("*.ini")});
    EXPECT_EQ(title, QStringLiteral("Wählen Sie eine Pluginkonfigurationsdatei aus"));
    // A list of extensions separated by commas becomes one filter with blanks between its
    // patterns.
    EXPECT_EQ(
        gui::WidgetDialogProvider::nameFilter(QStringLiteral("ini, txt")), QStringLiteral("*.ini *.txt"));
}

} // namespace

// The rename question: the old name proposed and selected, every line checked; Enter answers Ja with the
// boxes as the user left them, Escape answers Nein.
TEST(WidgetDialogsTest, RenameQuestionProposesTheNameChecksEveryLineAndEnterSaysJa)
{
    gui::WidgetDialogProvider dialogs;
    const gui::RenameQuestion question {QStringLiteral("Umbenennen: „Müller“"), QStringLiteral("Müller"),
        {QStringLiteral("a.ini – Mühle – Beruf: Müller"), QStringLiteral("b.ini – Hof – Beruf: Müller")},
        QStringLiteral("&Auch Plugindateien im selben Ordner")};
    whenDialogShows([](QWidget* dialog) {
        // The letters marked in the option's text, which the caller supplies, must not clash with
        // those of the dialog's own controls.
        EXPECT_EQ(sharedAltKeys(dialog), QStringList());
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->selectedText(), QStringLiteral("Müller"));
        EXPECT_EQ(dialog->focusWidget(), field);
        auto* list = dialog->findChild<QListWidget*>();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
        // Gives the two lines different states, so that the answer shows which box belongs to
        // which line.
        list->item(1)->setCheckState(Qt::Unchecked);
        dialog->findChild<QCheckBox*>()->setChecked(true);
        // The selected old name is replaced by typing; without the selection the result would be a
        // mixture of "Müller" and "Meister".
        QTest::keyClicks(field, QStringLiteral("Meister"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    const gui::RenameAnswer yes = dialogs.rename(question);
    EXPECT_TRUE(yes.accepted);
    EXPECT_EQ(yes.name, QStringLiteral("Meister"));
    // One entry for each line, in the order in which the question gave them.
    EXPECT_EQ(yes.checked, std::vector<bool>({true, false}));
    EXPECT_TRUE(yes.option);

    whenDialogShows([](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QCheckBox*>()->isHidden() == false);
        QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogs.rename(question).accepted);
}

// The option adds its places to the list, checked like the others, asked for once; unchecked, they are
// hidden and not in the answer. The line above the list says when no place would change.
TEST(WidgetDialogsTest, RenameQuestionOptionAddsItsPlacesWhileChecked)
{
    // Four dialogs follow on the same question: the option used, the option switched off again,
    // its search cancelled, and no places at all.
    gui::WidgetDialogProvider dialogs;
    int asked = 0;
    gui::RenameQuestion question {QStringLiteral("Umbenennen: „Müller“"), QStringLiteral("Müller"),
        {QStringLiteral("a.ini – Mühle – Beruf: Müller")},
        QStringLiteral("&Auch Plugindateien im selben Ordner"), [&] {
            ++asked;
            return QStringList {QStringLiteral("c.ini – Hof – Beruf: Müller"),
                QStringLiteral("d.ini – Plugininformationen – Titel: Müller")};
        }};
    // Lines of the option stay in the list when it is switched off and are only hidden, so count()
    // alone would not tell what the user sees.
    const auto visibleLines = [](QListWidget* list) {
        QStringList lines;
        for (int row = 0; row < list->count(); ++row) {
            if (!list->item(row)->isHidden())
                lines << list->item(row)->text();
        }
        return lines;
    };
    whenDialogShows([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        auto* option = dialog->findChild<QCheckBox*>();
        EXPECT_EQ(visibleLines(list), QStringList({QStringLiteral("a.ini – Mühle – Beruf: Müller")}));
        EXPECT_EQ(asked, 0) << "not asked before the option is checked";
        option->setChecked(true);
        EXPECT_EQ(visibleLines(list),
            QStringList({QStringLiteral("a.ini – Mühle – Beruf: Müller"),
                QStringLiteral("c.ini – Hof – Beruf: Müller"),
                QStringLiteral("d.ini – Plugininformationen – Titel: Müller")}));
        EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
        // Row 0 is the question's own line, rows 1 and 2 came from the option. Row 1 is unchecked,
        // hidden and shown again, and has to come back unchecked.
        list->item(1)->setCheckState(Qt::Unchecked);
        option->setChecked(false);
        EXPECT_EQ(visibleLines(list).size(), 1);
        option->setChecked(true);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked) << "the boxes stay as the user left them";
        QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    gui::RenameAnswer answer = dialogs.rename(question);
    // The option was checked twice but its places were looked up once; the second time the hidden
    // lines were shown again.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(answer.option);
    // The answer continues from the question's lines to the option's: a.ini checked, c.ini
    // unchecked, d.ini checked.
    EXPECT_EQ(answer.checked, std::vector<bool>({true, false, true}));

    whenDialogShows([&](QWidget* dialog) {
        dialog->findChild<QCheckBox*>()->setChecked(true);
        dialog->findChild<QCheckBox*>()->setChecked(false);
        QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    answer = dialogs.rename(question);
    EXPECT_FALSE(answer.option);
    EXPECT_EQ(answer.checked, std::vector<bool>({true})) << "the option's places only while it is checked";

    // Finding the option's places cancelled: the option is off again, nothing was added, and checking it
    // again asks again.
    std::optional<QStringList> given;
    // `given` is empty at first, which stands for a cancelled search. This is different from an
    // empty list, which means that the search finished and found nothing.
    question.optionLines = [&] {
        ++asked;
        return given;
    };
    whenDialogShows([&](QWidget* dialog) {
        auto* option = dialog->findChild<QCheckBox*>();
        option->setChecked(true);
        EXPECT_FALSE(option->isChecked());
        EXPECT_EQ(visibleLines(dialog->findChild<QListWidget*>()).size(), 1);
        // Set while the dialog is open, so the second attempt in the same dialog succeeds with one
        // line.
        given = QStringList {QStringLiteral("c.ini – Hof – Beruf: Müller")};
        option->setChecked(true);
        EXPECT_TRUE(option->isChecked());
        EXPECT_EQ(visibleLines(dialog->findChild<QListWidget*>()).size(), 2);
        QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    asked = 0;
    answer = dialogs.rename(question);
    // A cancelled search is not remembered as a result, so each of the two attempts asked.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(answer.checked, std::vector<bool>({true, true}));

    // No place at all: the line above the list says so, with the option or without it.
    question.lines.clear();
    question.optionLines = [] { return QStringList(); };
    whenDialogShows([&](QWidget* dialog) {
        const auto listLine = [dialog] {
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                // The label is found through its buddy, the list, and not by its text, because the
                // text is what changes. Asking again after the option is checked shows that it is
                // updated in place.
                if (label->buddy() == dialog->findChild<QListWidget*>())
                    return label->text();
            }
            return QString();
        };
        EXPECT_EQ(listLine(), QStringLiteral("Kein Wert in den offenen Plugins nennt diesen Namen."));
        dialog->findChild<QCheckBox*>()->setChecked(true);
        EXPECT_EQ(listLine(),
            QStringLiteral(
                "Kein Wert in den offenen Plugins und den Plugindateien im selben Ordner nennt diesen "
                "Namen."));
        QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Escape);
    });
    EXPECT_FALSE(dialogs.rename(question).accepted);
}

// The replace dialog lists the hits as the text is typed and hands its buttons' work to its owner, with
// the options set; it tells what the work did.
TEST(WidgetDialogsTest, ReplaceDialogSearchesAsTypedAndHandsOnItsButtons)
{
    gui::WidgetDialogProvider dialogs;
    std::vector<gui::ReplaceRequest> searched;
    QStringList done;
    // The three functions are, in this order, the search, replacing one hit and replacing all.
    // Their texts are made up, so the checks can tell what the dialog passed in and what it passed
    // on.
    const gui::ReplaceActions actions {
        [&](const gui::ReplaceRequest& request) {
            searched.push_back(request);
            // One line is listed but 7 hits are reported: the total may be larger than the number
            // of lines shown.
            return gui::FoundLines {{QStringLiteral("Treffer in ") + request.text}, 7};
        },
        [&](const gui::ReplaceRequest& request) {
            done << QStringLiteral("eins:") + request.replacement;
            return QStringLiteral("1 Wert ersetzt");
        },
        [&](const gui::ReplaceRequest& request) {
            // The flags are written as 0 or 1, so "101" means that case matters, whole values are
            // not required and all pages are included.
            done << QStringLiteral("alle:%1%2%3")
                        .arg(request.matchCase)
                        .arg(request.wholeValue)
                        .arg(request.allPages);
            return QStringLiteral("7 Werte in 2 Plugins ersetzt");
        }};
    whenDialogShows([](QWidget* dialog) {
        EXPECT_EQ(sharedAltKeys(dialog), QStringList());
        const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 2);
        EXPECT_EQ(fields[0]->selectedText(), QStringLiteral("Mehl")) << "typing replaces the text proposed";
        // Moving to the end drops the selection, so the "e" is appended and "Mehl" becomes "Mehle"
        // instead of being replaced.
        QTest::keyClick(fields[0], Qt::Key_End);
        QTest::keyClicks(fields[0], QStringLiteral("e"));
        QTest::keyClicks(fields[1], QStringLiteral("Korn"));
        auto* list = dialog->findChild<QListWidget*>();
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Treffer in Mehle"));
        // Both boxes start unchecked, as the request passed to replace() below says, so a click
        // turns each of them on.
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            const QString text = button->text().remove(u'&');
            if (text == QStringLiteral("Groß-/Kleinschreibung beachten")
                || text == QStringLiteral("In allen offenen Plugins"))
                button->click();
        }
        QPushButton* one = nullptr;
        QPushButton* all = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // The whole text is compared, since both buttons' texts speak of replacing.
            if (button->text().remove(u'&') == QStringLiteral("Ersetzen"))
                one = button;
            if (button->text().remove(u'&') == QStringLiteral("Alle ersetzen"))
                all = button;
        }
        ASSERT_TRUE(one && all);
        // Enter in a field is "Ersetzen".
        QTest::keyClick(fields[1], Qt::Key_Return);
        all->click();
        QLabel* status = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->accessibleName() == QStringLiteral("Ergebnis"))
                status = label;
        }
        ASSERT_NE(status, nullptr);
        // The status joins the text returned by the replacing function with the search's total,
        // the 7 from above.
        EXPECT_TRUE(status->text().startsWith(QStringLiteral("7 Werte in 2 Plugins ersetzt – 7 Treffer")))
            << status->text().toStdString();
        QTest::keyClick(fields[0], Qt::Key_Escape);
    });
    dialogs.replace(actions, {QStringLiteral("Mehl"), {}, false, false, false});
    EXPECT_EQ(done, QStringList({QStringLiteral("eins:Korn"), QStringLiteral("alle:101")}));
    ASSERT_FALSE(searched.empty());
    // The first search is for the proposed text, before anything is typed; the last one is for the
    // text as edited.
    EXPECT_EQ(searched.front().text, QStringLiteral("Mehl"));
    EXPECT_EQ(searched.back().text, QStringLiteral("Mehle"));
}

// A search of a big page goes on between events, a part at a time: the field shows what is found so far
// and then the whole count; a new text leaves the search of the old one.
TEST(WidgetDialogsTest, FindFieldGoesOnWithASearchUntilItIsComplete)
{
    QWidget window;
    std::vector<QString> asked;
    // Three parts per text: one more line and one more hit each time.
    const gui::FindSearch search = [&asked](const QString& text) {
        asked.push_back(text);
        // How often this text was asked for, this call included. The second call for "abc" gives
        // the lines abc0 and abc1 with a total of 2; the third adds abc2 and is complete.
        const auto parts = std::count(asked.begin(), asked.end(), text);
        gui::FoundLines found;
        for (qsizetype line = 0; line < std::min<qsizetype>(parts, 3); ++line)
            found.lines.append(text + QString::number(line));
        found.total = static_cast<int>(found.lines.size());
        found.complete = parts >= 3;
        return found;
    };
    gui::FindPopup popup(search, QString(), &window);
    auto* count = popup.findChild<QLabel*>();
    ASSERT_NE(count, nullptr);

    popup.field()->setText("ab");
    // No event has been handled since setText(), so the first part was searched within that call
    // and the rest is still to come.
    EXPECT_TRUE(popup.searching());
    EXPECT_EQ(count->text(), "1 Treffer bisher, die Suche geht weiter …");
    EXPECT_EQ(popup.list()->count(), 1);
    popup.field()->setText("abc");
    // Handles events until the search is done, which is what lets the remaining parts run.
    QTRY_VERIFY(!popup.searching());
    // "ab" was asked for once only: the new text arrived before its second part, and nothing went
    // back to it.
    EXPECT_EQ(asked, std::vector<QString>({"ab", "abc", "abc", "abc"}));
    EXPECT_EQ(count->text(), "3 Treffer");
    EXPECT_EQ(popup.list()->count(), 3);
    EXPECT_EQ(popup.list()->item(2)->text(), "abc2");
}

// A long value is edited in lines of its own, each laid out when seen; what comes back is the value with
// the edit, byte for byte: the line breaks are not part of it, a non-breaking space stays one. A value the
// editor cannot show unchanged is not edited, and the user is told.
TEST(WidgetDialogsTest, LongValueEditorGivesTheValueBackExactly)
{
    gui::WidgetDialogProvider dialogs;
    QString value;
    // The parts take 7, 8 and then 9 characters, so the loop ends after part 289 with 10 * 7 + 90
    // * 8 + 190 * 9 = 2500 characters and no line break among them.
    for (int part = 0; value.size() < 2500; ++part)
        value += QStringLiteral("Teil\u00a0%1\t").arg(part);
    whenDialogShows([](QWidget* dialog) {
        auto* editor = dialog->findChild<QPlainTextEdit*>();
        ASSERT_NE(editor, nullptr);
        // The three lines come from the editor dividing the value, and they must leave no trace in
        // the result. Qt's toPlainText() turns non-breaking spaces into plain ones, so the
        // comparison below would also notice that loss.
        EXPECT_EQ(editor->document()->blockCount(), 3);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.editLongText(value), value);

    whenDialogShows([](QWidget* dialog) {
        auto* editor = dialog->findChild<QPlainTextEdit*>();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral("Ende"));
        // Return adds a line break in the editor, which is dropped like the dividing ones: "Ende",
        // Return and "!" come back as "Ende!".
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("!"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(dialogs.editLongText(value), value + QStringLiteral("Ende!"));

    whenDialogShows([](QWidget* dialog) {
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    // Cancel gives no value at all, so it cannot be confused with a value that was edited to
    // nothing.
    EXPECT_EQ(dialogs.editLongText(value), std::nullopt);

    // The message goes through the dialogs in place, as every message does.
    ScriptedDialogs* script = ScriptedDialogs::install();
    // Announced first, because the script treats a message nobody expects as a failure.
    script->expectNotify();
    // The value now holds a line break of its own, which could not be told from the editor's. No
    // answer is queued here, since the refusal has to come without the editor opening.
    EXPECT_EQ(dialogs.editLongText(value + QStringLiteral("\r\n") + value), std::nullopt);
    EXPECT_TRUE(script->shown().back().text.startsWith(QStringLiteral("Dieser Wert enthält Zeichen")));
}
