/*
 * Sorts the processor's presets into five columns once, when the overlay is built, then draws and
 * hit-tests them from the same size-derived Layout, so a click lands on the row that was painted
 * there. paint hands drawing to the kept picture. It passes the size, the highlighted program, the
 * pixel scale, the sub-pixel offset, the area the panel covers opaquely, and a function that runs
 * paintContent. paintContent draws the whole overlay in the component's own coordinates. mouseUp
 * either hides the overlay at the close box or reports the preset index under the pointer through
 * the stored callback, and keyPressed takes Tab only.
 */
#include "NorvelPresetBrowser.h"

#include "EditorStyle.h"

#include <cmath>

namespace
{
// A column's heading text and its accent colour, used for the heading bar, the row lines and the
// highlighted row.
struct TabLook
{
    juce::String heading;
    juce::Colour colour;
};

// The five columns from left to right; a preset's tab index is its column.
const std::array<TabLook, 5>& tabLooks()
{
    // Built once, on the first call, and shared by every paint; its five entries line up with the
    // five vectors in tabs, which paintContent indexes with the same tab number.
    static const std::array<TabLook, 5> looks { {
        { "VOCALES", juce::Colour (255, 95, 158) },
        { "TECLAS", juce::Colour (88, 216, 255) },
        { "INSTRUMENTOS", juce::Colour (169, 121, 255) },
        { "RITMO", juce::Colour (255, 143, 79) },
        { juce::String::fromUTF8 ("PRODUCCI\xc3\x93N"), juce::Colour (255, 223, 102) },
    } };
    return looks;
}

// Each text is a function-local static, built on first use rather than on every paint.
const juce::String& titleText()
{
    static const juce::String text ("BIBLIOTECA DE PRESETS");
    return text;
}

const juce::String& subtitleText()
{
    static const juce::String text (
        juce::String::fromUTF8 ("VOCAL  /  TECLAS  /  INSTRUMENTOS  /  RITMO  /  PRODUCCI\xc3\x93N"));
    return text;
}

const juce::String& closeText()
{
    static const juce::String text ("CERRAR");
    return text;
}

// The tab that takes a category holding any of its keywords; tested in this order, first hit wins.
// Instruments (tab 2) has no keywords: it takes every preset that no other tab does.
struct CategoryRule
{
    // The column, 0 to 4, that a category matching one of the keywords goes to.
    int tab;
    // Every rule fills all three slots; the keywords are lower case because they are matched
    // against the lower-cased category.
    std::array<const char*, 3> keywords;
};

// Order matters when a category holds keywords of two rules: "Vocal Bus" contains both "vocal" and
// "bus", and since the tab 0 rule is tested first it lands in VOCALES, not PRODUCCIÓN.
constexpr std::array<CategoryRule, 4> categoryRules { {
    { 0, { "vocal", "voice", "choir" } },
    { 1, { "keys", "piano", "rhodes" } },
    { 3, { "rhythm", "drum", "percussion" } },
    { 4, { "production", "bus", "master" } },
} };

constexpr int fallbackTab = 2;

// The row pitch is fitted to this many rows, the size of each tab of the factory list.
constexpr float rowsFittedToHeight = 8.0f;

// Corner radius of the panel, used both to draw it and to keep the opaque area in paint clear of
// the rounded corners.
constexpr float panelCorner = 16.0f;
constexpr float closeBoxCorner = 7.0f;

// The panel: the overlay's bounds less one pixel on every side.
juce::Rectangle<float> panelBounds (int width, int height)
{
    // The jmax keeps the size from going negative on a tiny overlay: a width of 1 gives a panel
    // width of 0 rather than -1.
    return { 1.0f, 1.0f, juce::jmax (static_cast<float> (width) - 2.0f, 0.0f),
             juce::jmax (static_cast<float> (height) - 2.0f, 0.0f) };
}
} // namespace

// The preset list is read only here, so the columns hold the presets as they stand when the
// overlay is constructed.
NorvelPresetBrowser::NorvelPresetBrowser (OlvanProcessor& processor, std::function<void (int)> onPresetChosenToUse)
    : processorRef (processor), onPresetChosen (std::move (onPresetChosenToUse))
{
    // Not opaque, because the rounded corners and the shadow below the panel let the editor show
    // through.
    setOpaque (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Taking focus is what lets keyPressed receive Tab while the overlay is open.
    setWantsKeyboardFocus (true);

    const auto& presets = processorRef.presets;

    // Each preset goes into exactly one column, in list order, and what is stored is its position
    // in processorRef.presets, which is the number mouseUp later reports.
    for (size_t index = 0; index < presets.size(); ++index)
        tabs[static_cast<size_t> (classifyPresetCategory (presets[index]))].push_back (static_cast<int> (index));
}

NorvelPresetBrowser::~NorvelPresetBrowser() = default;

// Matching is case-insensitive. "Piano Keys" lowers to "piano keys", which contains "keys", so it
// goes to tab 1. "Guitar" or an empty category matches no rule and goes to tab 2.
int NorvelPresetBrowser::classifyPresetCategory (const Preset& preset)
{
    const auto category = preset.category.toLowerCase();

    for (const auto& rule : categoryRules)
        for (const auto* keyword : rule.keywords)
            if (category.contains (keyword))
                return rule.tab;

    return fallbackTab;
}

NorvelPresetBrowser::Layout NorvelPresetBrowser::layoutFor (int width, int height) noexcept
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    // The scale follows the width alone, clamped: a width of 1000 gives 0.735, while a width of
    // 680 would give 0.5 and is held at 0.62.
    const auto s = juce::jlimit (0.62f, 1.15f, w / 1360.0f);

    const auto rowsTop = 114.0f * s;
    // The height left from the first row down to a bottom margin of 18·s, split into eight rows:
    // at 1360 × 600, s is 1 and this is (600 − 114 − 18) / 8 = 58.5.
    const auto fittedPitch = (h - rowsTop - 18.0f * s) / rowsFittedToHeight;
    // The fitted pitch is then held between 29·s and 55·s, so 58.5 becomes 55. A 300-high overlay
    // gives 21, which is raised to 29, and columns of eight rows then run past the bottom edge.
    const auto rowPitch = fittedPitch < 29.0f * s ? 29.0f * s : juce::jmin (fittedPitch, 55.0f * s);

    // The close box sits 88·s in from the right edge and is 70·s wide, leaving an 18·s margin. The
    // column width is what remains after two 20·s side margins and four 10·s gutters, split five
    // ways: at s = 1 and width 1360, (1360 − 40 − 40) / 5 = 256.
    return { s,
             { w - 88.0f * s, 14.0f * s, 70.0f * s, 30.0f * s },
             (w - 2.0f * (20.0f * s) - 4.0f * (10.0f * s)) / 5.0f,
             rowsTop,
             rowPitch };
}

float NorvelPresetBrowser::Layout::columnLeft (int column) const noexcept
{
    // The left margin plus whole column-and-gutter steps: at s = 1 with columns of 256, column 4
    // starts at 20 + 4 × 266 = 1084 and ends at 1340, leaving the 20 margin on the right.
    return 20.0f * scale + static_cast<float> (column) * (columnWidth + 10.0f * scale);
}

juce::Rectangle<float> NorvelPresetBrowser::Layout::row (int column, int entry) const noexcept
{
    // Each row is inset 3·s on both sides and is 3·s shorter than the pitch. mouseUp tests these
    // same rectangles, so a click in the gap between two rows picks nothing.
    return { columnLeft (column) + 3.0f * scale,
             rowsTop + static_cast<float> (entry) * rowPitch,
             columnWidth - 6.0f * scale,
             rowPitch - 3.0f * scale };
}

// The picture is the content laid twice, one pass over the other: inside the opaque panel the
// second pass covers the first, while around it the translucent shadow and the outer half of the
// border build up to their full depth.
void NorvelPresetBrowser::paint (juce::Graphics& g)
{
    // Read once, so that both painting passes and the values handed to the picture agree on one
    // program even if it changes meanwhile.
    const auto highlightedProgram = processorRef.getCurrentProgram();
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The window's top-left corner sits on a display pixel; the overlay's may fall between two.
    const auto corner = getTopLevelComponent()->getLocalPoint (this, juce::Point<float>()) * pixelScale;
    // Only the fractional part is kept: an overlay at x = 100.5 on a 1.5 scale display sits at
    // 150.75 physical pixels, giving an offset of 0.75.
    const juce::Point<float> subPixelOffset { corner.x - std::floor (corner.x), corner.y - std::floor (corner.y) };

    // The opaque panel lies under everything but its rounded corners: from one pixel inside its
    // edges in the two bands between the corners.
    const auto panel = panelBounds (getWidth(), getHeight());
    // Together the two rectangles form a cross whose union leaves out only the four corner squares
    // of side panelCorner, where the rounding lets the background through.
    juce::RectangleList<float> opaqueArea (panel.reduced (panelCorner, 1.0f));
    opaqueArea.add (panel.reduced (1.0f, panelCorner));

    // The drawing function captures the program read above rather than reading it again, so the
    // picture matches the values it is handed.
    picture.draw (g, { getWidth(), getHeight(), highlightedProgram, pixelScale, subPixelOffset }, opaqueArea,
                  [this, highlightedProgram] (juce::Graphics& pictureGraphics)
                  {
                      paintContent (pictureGraphics, highlightedProgram);
                      paintContent (pictureGraphics, highlightedProgram);
                  });
}

// Draws back to front: shadow, panel fill, border, title, subtitle, close box, then each column's
// heading and rows, so each later item covers the earlier ones where they overlap.
void NorvelPresetBrowser::paintContent (juce::Graphics& g, int highlightedProgram) const
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    const auto layout = layoutFor (width, height);
    const auto s = layout.scale;
    const auto c = layout.columnWidth;

    const auto panel = panelBounds (width, height);

    g.setColour (juce::Colours::black.withAlpha (0.72f));
    // The shadow is the panel shifted 7 pixels down; the panel drawn next covers all of it but a
    // strip below the bottom edge.
    g.fillRoundedRectangle (panel.translated (0.0f, 7.0f), panelCorner);

    // A diagonal gradient from the top-left to the bottom-right corner, with a middle stop just
    // past halfway.
    juce::ColourGradient panelFill (juce::Colour (31, 24, 18), 1.0f, 1.0f, juce::Colour (8, 8, 8), w - 1.0f, h - 1.0f, false);
    panelFill.addColour (0.52, juce::Colour (18, 15, 12));
    g.setGradientFill (std::move (panelFill));
    g.fillRoundedRectangle (panel, panelCorner);

    g.setColour (palette::amber.withAlpha (0.72f));
    g.drawRoundedRectangle (panel, panelCorner, 1.4f);

    g.setColour (palette::paleCream);
    g.setFont (makeArialFont (17.0f * s, true));
    // The title's position is fixed at 24 pixels from the left and does not scale; its width stops
    // 110 pixels short of the right edge, which keeps it clear of the close box.
    g.drawText (titleText(), juce::Rectangle<int> (24, 14, width - 110, juce::roundToInt (30.0f * s)),
                juce::Justification::centredLeft, true);

    g.setColour (palette::cream.withAlpha (0.64f));
    g.setFont (makeArialFont (11.0f * s, false));
    g.drawText (subtitleText(),
                juce::Rectangle<int> (24, juce::roundToInt (43.0f * s), width - 80, juce::roundToInt (20.0f * s)),
                juce::Justification::centredLeft, true);

    g.setColour (palette::ink.withAlpha (0.92f));
    g.fillRoundedRectangle (layout.closeBox, closeBoxCorner);
    g.setColour (palette::amber.withAlpha (0.55f));
    g.drawRoundedRectangle (layout.closeBox, closeBoxCorner, 1.0f);
    g.setColour (palette::cream);
    g.setFont (makeArialFont (12.0f * s, true));
    g.drawText (closeText(), layout.closeBox.toNearestInt(), juce::Justification::centred, true);

    const auto headingFont = makeArialFont (13.0f * s, true);
    // The name size is 12.5·s held between 9 and 13: at s = 0.62 it would be 7.75 and becomes 9,
    // and at s = 1.15 it would be 14.375 and becomes 13.
    const auto nameHeight = juce::jlimit (9.0f, 13.0f, 12.5f * s);
    const auto nameFont = makeArialFont (nameHeight, false);
    const auto currentNameFont = makeArialFont (nameHeight, true);
    const auto nameColour = palette::cream.withAlpha (0.9f);

    // The loop bound is the five tabs, which is also the size of tabLooks, so the look lookup
    // stays in range.
    for (int tab = 0; tab < static_cast<int> (tabs.size()); ++tab)
    {
        const auto& look = tabLooks()[static_cast<size_t> (tab)];
        const auto colour = look.colour;
        const auto strongColour = colour.withAlpha (0.95f);
        const auto faintColour = colour.withAlpha (0.17f);
        const auto left = layout.columnLeft (tab);

        g.setColour (strongColour);
        // The heading bar sits at 76·s and is 2·s thick, but never thinner than one pixel.
        g.fillRect (juce::Rectangle<float> (left, 76.0f * s, c, juce::jmax (2.0f * s, 1.0f)));
        g.setFont (headingFont);
        // The heading sits just under the bar, in a box 34·s − 6 high with its text at the bottom
        // left; both sizes are clamped to zero for very small scales.
        g.drawText (look.heading,
                    juce::Rectangle<float> (left + 4.0f, 76.0f * s + 3.0f, juce::jmax (c - 8.0f, 0.0f),
                                            juce::jmax (34.0f * s - 6.0f, 0.0f))
                        .toNearestInt(),
                    juce::Justification::bottomLeft, true);

        const auto& entries = tabs[static_cast<size_t> (tab)];

        for (int entry = 0; entry < static_cast<int> (entries.size()); ++entry)
        {
            const auto row = layout.row (tab, entry);

            // Rows below the bottom edge, or outside the part being repainted, draw nothing.
            if (! g.clipRegionIntersects (row.getSmallestIntegerContainer()))
                continue;

            const auto presetIndex = entries[static_cast<size_t> (entry)];
            // At most one row is current, and none when the program is outside the list, because
            // each index appears once in tabs.
            const auto isCurrent = presetIndex == highlightedProgram;
            const auto x = row.getX();
            const auto y = row.getY();
            const auto rowWidth = row.getWidth();
            const auto rowHeight = row.getHeight();

            if (isCurrent)
            {
                const auto middle = y + rowHeight / 2.0f;
                // The highlight fades horizontally from the tab colour at 0.24 alpha on the left
                // to transparent at the right edge.
                g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.24f), x, middle,
                                                         juce::Colours::transparentBlack, x + rowWidth, middle, false));
                g.fillRect (row);
                g.setColour (colour);
                // An accent bar 3·s wide on the row's left edge, inset 4·s at top and bottom.
                g.fillRect (juce::Rectangle<float> (x, y + 4.0f * s, 3.0f * s, rowHeight - 8.0f * s));
                g.setColour (strongColour);
                // An underline across the middle 52% of the row, starting 24% in from its left
                // edge.
                g.fillRect (juce::Rectangle<float> (x + 0.24f * rowWidth, y + rowHeight - 2.0f * s, 0.52f * rowWidth, 2.0f * s));
            }

            g.setColour (isCurrent ? strongColour : faintColour);
            // Every row gets a one-pixel base line: strong on the current row, faint on the
            // others.
            g.fillRect (juce::Rectangle<float> (x, y + rowHeight - 1.0f, rowWidth, 1.0f));

            g.setColour (isCurrent ? colour : nameColour);
            g.setFont (isCurrent ? currentNameFont : nameFont);
            // The index came from the preset list at construction, so it points into the same list
            // here as long as that list has not shrunk since.
            g.drawText (processorRef.presets[static_cast<size_t> (presetIndex)].name.toUpperCase(),
                        juce::Rectangle<float> (x + 13.0f * s, y + 1.0f, juce::jmax (rowWidth - 26.0f * s, 0.0f),
                                                juce::jmax (rowHeight - 2.0f, 0.0f))
                            .toNearestInt(),
                        juce::Justification::centredLeft, true);
        }
    }
}

// Picks with the same layoutFor as paintContent, so the hit areas follow the drawn close box and
// rows at any size.
void NorvelPresetBrowser::mouseUp (const juce::MouseEvent& event)
{
    const auto layout = layoutFor (getWidth(), getHeight());
    const auto position = event.position;

    // The close box is tested before the rows, so a click there always closes, even if a row
    // rectangle were to overlap it.
    if (layout.closeBox.contains (position))
    {
        setVisible (false);
        return;
    }

    for (int tab = 0; tab < static_cast<int> (tabs.size()); ++tab)
    {
        const auto& entries = tabs[static_cast<size_t> (tab)];

        for (int entry = 0; entry < static_cast<int> (entries.size()); ++entry)
        {
            if (layout.row (tab, entry).contains (position))
            {
                // With no callback set, a click on a row still ends the search and does nothing
                // else.
                if (onPresetChosen)
                    onPresetChosen (entries[static_cast<size_t> (entry)]);

                return;
            }
        }
    }
}

// No key acts while the overlay is open. It holds the keyboard focus meanwhile, and Tab, which
// would walk the focus on to the controls under it, is taken and does nothing.
bool NorvelPresetBrowser::keyPressed (const juce::KeyPress& key)
{
    // Returns true only for Tab, marking it handled; every other key returns false and goes on to
    // the components above.
    return key.isKeyCode (juce::KeyPress::tabKey);
}
