/*
 * Decodes UTF-8 by the view's own length, so no closing zero is needed; displayText then swaps the
 * accents.
 */
#include "services/DisplayText.h"

namespace pm {

QString displayText(std::string_view text)
{
    QString shown = verbatimText(text);
    shown.replace(QChar(u'`'), QChar(u'\u2019'));
    return shown;
}

QString verbatimText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace pm
