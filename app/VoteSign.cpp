/*
 * Shows a vote's sign in two steps: cast() puts it on the screen before returning, and castDone()
 * starts the single-shot timer that hides it. Without castDone() the sign stays up.
 */
#include "VoteSign.h"

#include "pet/Ploxby.h"
#include "services/Fonts.h"

#include <QTimer>

namespace pm {

VoteSign::VoteSign(QWidget* parent) : LiveLabel(parent), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("voteSign"));
    setAlignment(Qt::AlignCenter);
    setFont(comicFont(11, true));
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 0));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    timer_->setSingleShot(true);
    timer_->setInterval(shownMs);
    connect(timer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

// With selfsuf at 2, a vote for still counts and one against does not; at 1 both do.
bool VoteSign::counts(const Ploxby& pet, Vote vote)
{
    return pet.statementOnDisplay() && !pet.statementJudged
        && (vote == Vote::For || pet.selfsuf <= 1);
}

void VoteSign::cast(Vote vote, const QRect& button)
{
    // Otherwise an earlier vote's timer could hide the new sign too soon.
    timer_->stop();
    const UserTurn turn(this);  // every vote is told, the same sign again too
    setLiveText(vote == Vote::For ? QStringLiteral("Aye!") : QStringLiteral("No!"));
    setGeometry(button.x(), button.y() - button.height(), button.width(), button.height());
    show();
    raise();
    // Paints at once, since show() alone would wait for the event loop.
    repaint();
}

void VoteSign::castDone()
{
    timer_->start();
}

} // namespace pm
