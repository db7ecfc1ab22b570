/*
 * Loads and stores the wizard's choices under the "wizard/" group of QSettings: rememberedChoices
 * builds a WizardChoices from the stored values, and rememberChoices writes them all back. Any
 * value that is missing or not recognised falls back to its default. The two functions must agree
 * on every key and on the text kept for each value: the paper's name, the enum keywords, "in"/"mm"
 * and "full"/"small". A key spelled differently on one side is read back as its default.
 */
#include "wizard/WizardChoices.h"

#include <QSettings>

namespace qm {

namespace {

// Every key lives under "wizard/", so key("paper") reads and writes "wizard/paper".
QString key(const char* name) { return QStringLiteral("wizard/") + QLatin1String(name); }

} // namespace

WizardChoices rememberedChoices(const QLocale& locale)
{
    const QSettings settings;
    WizardChoices choices;
    PhotoJobOptions& options = choices.options;
    // A printer's own paper is not among the built-in ones: its size finds it again in its printer's list.
    const QString paperName = settings.value(key("paper")).toString();
    const QSizeF paperSize = settings.value(key("paperSize")).toSizeF();
    options.paper = paperNamed(paperName).value_or(defaultPaper(locale));
    // A stored name that matches a built-in paper is used as it is. An unknown name with a stored
    // size whose sides are both positive keeps that name and size on top of the locale default's
    // other fields. An unknown name without a usable size falls back to the locale's paper
    // entirely.
    if (!paperNamed(paperName) && paperSize.width() > 0 && paperSize.height() > 0) {
        options.paper.name = paperName;
        options.paper.size = paperSize;
    }
    options.margins = marginChoiceNamed(settings.value(key("margins")).toString()).value_or(MarginChoice::Printer);
    options.customMarginPt = settings.value(key("customMargin"), DefaultMarginPt).toDouble();
    options.landscape = settings.value(key("landscape"), false).toBool();
    const QString layout = settings.value(key("layout")).toString();
    const QSizeF customFrame = settings.value(key("customFrame")).toSizeF();
    // A custom layout is taken only when the stored keyword is the custom one and its frame has
    // both sides positive. Otherwise the stored name picks a layout, or the first in pageLayouts()
    // when the name is unknown or absent.
    if (layout == customLayout(customFrame).keyword && customFrame.width() > 0 && customFrame.height() > 0)
        options.layout = customLayout(customFrame);
    else
        options.layout = layoutNamed(layout).value_or(pageLayouts().front());
    // Any stored unit other than "in", including none at all, means millimetres.
    choices.customInInches = settings.value(key("customUnit")).toString() == QLatin1String("in");
    // Photo prints fill their frames and turn to match them unless the user said otherwise.
    options.placement =
        PlacementOptions{settings.value(key("fill"), true).toBool(), settings.value(key("turn"), true).toBool()};
    options.cutGuides = settings.value(key("cutGuides"), false).toBool();
    options.captions = captionChoiceNamed(settings.value(key("captions")).toString()).value_or(CaptionChoice::None);
    // Anything but "full", including nothing stored, reads as small pictures.
    options.contactPictures = settings.value(key("contactPictures")).toString() == QLatin1String("full")
                                  ? ContactPictures::Full
                                  : ContactPictures::Small;
    choices.printer = settings.value(key("printer")).toString();
    return choices;
}

void rememberChoices(const WizardChoices& choices)
{
    const PhotoJobOptions& options = choices.options;
    // A default-constructed QSettings, the same store that rememberedChoices reads.
    QSettings settings;
    settings.setValue(key("printer"), choices.printer);
    settings.setValue(key("paper"), options.paper.name);
    settings.setValue(key("paperSize"), options.paper.size);
    settings.setValue(key("margins"), marginChoiceKeyword(options.margins));
    settings.setValue(key("customMargin"), options.customMarginPt);
    settings.setValue(key("landscape"), options.landscape);
    settings.setValue(key("layout"), options.layout.keyword);
    // The frame is written only for a custom layout. A frame stored by an earlier run stays in the
    // settings, but it is read back only while the stored layout keyword is the custom one.
    if (options.layout.kind == LayoutKind::Custom)
        settings.setValue(key("customFrame"), options.layout.frame);
    settings.setValue(key("customUnit"), choices.customInInches ? QStringLiteral("in") : QStringLiteral("mm"));
    settings.setValue(key("fill"), options.placement.fill);
    settings.setValue(key("turn"), options.placement.turn);
    settings.setValue(key("cutGuides"), options.cutGuides);
    settings.setValue(key("captions"), captionChoiceKeyword(options.captions));
    settings.setValue(key("contactPictures"), options.contactPictures == ContactPictures::Full
                                                  ? QStringLiteral("full")
                                                  : QStringLiteral("small"));
}

} // namespace qm
