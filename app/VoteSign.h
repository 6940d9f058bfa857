// The sign of a vote that counted, whatever the sound setting: "Aye!" just
// above the vote-for button, "No!" just above the vote-against button. It
// shows the moment the vote is cast (before the crowd's sound, which holds
// everything up while it plays) and goes half a second after the vote's
// handler is done, on a single-shot timer that only a vote starts.
#pragma once

#include "Accessibility.h"

class QTimer;

namespace pm {

class Ploxby;

class VoteSign : public LiveLabel {
    Q_OBJECT
public:
    enum class Vote { For, Against };
    static constexpr int shownMs = 500;

    explicit VoteSign(QWidget* parent);

    // Whether a vote cast now would count: a statement on display and not yet
    // judged, and for a vote against, a pet that still cares what you think.
    static bool counts(const Ploxby& pet, Vote vote);

    // Shows the sign over `button` at once.
    void cast(Vote vote, const QRect& button);
    // The vote's handler is done: the sign goes half a second from now.
    void castDone();

private:
    QTimer* timer_;
};

} // namespace pm
