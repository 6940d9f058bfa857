/*
 * Keeps a caption in step with two inputs, the on switch and the clip number. Each setter stores
 * its own and calls refresh, which alone decides whether the strip shows and what it says.
 */
#include "CaptionStrip.h"

#include "services/DisplayText.h"
#include "services/Fonts.h"

namespace pm {

CaptionStrip::CaptionStrip(QWidget* parent, SpeechWords words, int bottom)
    : LiveLabel(parent), words_(std::move(words)), bottom_(bottom)
{
    setObjectName(QStringLiteral("captions"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setFont(comicFont(11, true));
    setMargin(2);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    hide();
}

void CaptionStrip::setOn(bool on)
{
    on_ = on;
    refresh();
}

void CaptionStrip::follow(int clip)
{
    clip_ = static_cast<int16_t>(clip);
    refresh();
}

void CaptionStrip::refresh()
{
    const std::string_view words = on_ ? words_.of(clip_) : std::string_view();
    if (words.empty()) {
        hide();
        return;
    }
    setLiveText(displayText(words));
    const int width = parentWidget()->width();
    // Measured after the text is set, as wrapping decides the height. The strip grows upwards:
    // bottom 200 and height 36 put its top at 164.
    const int height = heightForWidth(width);
    setGeometry(0, bottom_ - height, width, height);
    show();
    raise();
}

} // namespace pm
