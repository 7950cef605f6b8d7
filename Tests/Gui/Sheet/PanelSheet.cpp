// The module panel sheets: the panel images and the knob strips here, the slot,
// the knobs and the buttons in PanelWidgetSheet.cpp; writePanelSheets paints
// them all.

#include "Gui/Sheet/PanelSheet.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Gui/PresetEditorRig.h"
#include "Gui/Sheet/PanelPage.h"
#include "Gui/Sheet/PanelSheetParts.h"

#include <cstdio>
#include <cstring>

namespace {
// Returns false both when the file cannot be opened and when the encoder fails, and prints the
// path either way.
bool writePng(const juce::Image &image, const juce::File &file) {
  // The output stream would otherwise continue at the end of an existing file and leave the old
  // picture in front.
  file.deleteFile();
  juce::FileOutputStream stream(file);
  juce::PNGImageFormat png;
  const bool written =
      !stream.failedToOpen() && png.writeImageToStream(image, stream);
  std::printf("%s %s\n", written ? "wrote" : "could not write",
              file.getFullPathName().toRawUTF8());
  return written;
}

// The size passed on counts the terminating zero. The callers use the same string for the caption,
// after cutting it at "_png".
juce::Image load(const char *name) {
  return juce::ImageCache::getFromMemory(name, (int)std::strlen(name) + 1);
}
} // namespace

using sheet::drawCaption;

// Goes over the strips twice: first to add up the height, since a juce::Image cannot grow, then to
// paint. Both passes load each strip, and both must use the same spacing or the last rows fall
// outside the image.
juce::Image sheet::paintKnobStrips() {
  using namespace ImagesData;
  const char *strips[] = {
      bipolaractive245_png,           bipolardeactive245_png,
      bipolarhighlight245_png,        omnipolaractive245_png,
      omnipolardeactive245_png,       omnipolarhighlight245_png,
      omnipolarmasterbwactive245_png, renderbipolaractive_png,
      renderbipolarbypass_png,        renderbipolarhighlight_png,
      renderomniactive_png,           renderomnibypass_png,
      renderomnihighlight_png,        renderbipolaractive38_png,
      renderbipolarbypass38_png,      renderbipolarhighlight38_png,
      renderomniactive38_png,         renderomnibypass38_png,
      renderomnihighlight38_png};
  const int width = 900;
  // The 12 covers the 8 pixels above the first caption and leaves 4 below the last strip. Each
  // strip then adds 18 for its caption, twice the knob's size, and 8 for the gap, which is the 26
  // in the loop. A strip 55 high adds 45 * 2 + 26 = 116.
  int height = 12;
  for (const char *name : strips)
    height += (load(name).getHeight() - 10) * 2 + 26;
  juce::Image sheet(juce::Image::ARGB, width, height, true);
  juce::Graphics g(sheet);
  g.fillAll(juce::Colour(5, 5, 5));
  int y = 8;
  for (const char *name : strips) {
    const juce::Image strip = load(name);
    // The frames are square and lie side by side, so the strip's height is also the width of a
    // frame. Five pixels are left out on each side of the knob: a 55 pixel frame shows a 45 pixel
    // knob.
    const int frame = strip.getHeight(), knob = frame - 10;
    drawCaption(g,
                juce::String(name).upToLastOccurrenceOf("_png", false, false) +
                    ": 0, 0.25, 0.5, 0.75, 1",
                16, y);
    y += 18;
    int x = 16;
    for (const float value : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      // Maps the value to frames 0 to 127: the five values give 0, 32, 64, 95 and 127. A strip
      // therefore has to hold 128 frames.
      const int f = juce::roundToInt(value * 127.0f);
      g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
      // The source starts 5 pixels inside the chosen frame. For frame 32 of a 55 pixel strip that
      // is x = 32 * 55 + 5 = 1765.
      g.drawImage(strip, x, y, knob * 2, knob * 2, frame * f + 5, 5, knob,
                  knob);
      x += knob * 2 + 24;
    }
    y += knob * 2 + 8;
  }
  return sheet;
}

/** The panel images (all but the knob strips), four times their size, in their
 * own colours. */
juce::Image sheet::paintPanelImages() {
  using namespace ImagesData;
  const char *names[] = {moduleswitch_png,
                         note_png,
                         noteinverted_png,
                         randomw_png,
                         reset_png,
                         browseradd_png,

                         mix_png,
                         out_png,
                         subbtnbg_png,
                         subbtnshape_png,
                         subbtngradient_png,
                         subbtngradientreverse_png,
                         subbtnlight_png,
                         subbtnlightreverse_png,
                         syncsubbtnbg_png,
                         syncsubbtnshapeleft_png,
                         syncsubbtnshaperight_png,
                         syncsubbtngradientleft_png,
                         syncsubbtngradientright_png,
                         syncsubbtngradientleftr_png,
                         syncsubbtngradientrghtr_png,
                         syncsubbtnlightleft_png,
                         syncsubbtnlightright_png,
                         syncsubbtnlightleftrev_png,
                         syncsubbtnlightrightrev_png,
                         headermenufull_png,
                         headerlogo_png,
                         modulebgline_png,
                         modulebggradient_png,
                         modulebgshape_png};
  const int width = 1000;
  // The height of 1500 is working space that is cropped at the end. The rows have to fit into it,
  // so a longer list of names may need a larger value.
  juce::Image sheet(juce::Image::ARGB, width, 1500, true);
  juce::Graphics g(sheet);
  g.fillAll(juce::Colour(40, 40, 40));
  int x = 16, y = 12, rowHeight = 0;
  for (const char *name : names) {
    const juce::Image image = load(name);
    // Wide images are only doubled to stay within the sheet: one 120 pixels wide is drawn at 480,
    // one of 121 at 242.
    const int zoom = image.getWidth() > 120 ? 2 : 4;
    const int w = image.getWidth() * zoom, h = image.getHeight() * zoom;
    // Wraps at 984. The row height already includes the 18 pixels of the caption, so 30 is the
    // clear space between rows.
    if (x + w > width - 16) {
      x = 16;
      y += rowHeight + 30;
      rowHeight = 0;
    }
    drawCaption(g,
                juce::String(name).upToLastOccurrenceOf("_png", false, false),
                x, y, w + 40);
    // Besides framing the image, the opaque black resets the opacity that drawImage takes from the
    // current colour, which drawCaption has just changed.
    g.setColour(juce::Colours::black);
    g.fillRect(x - 1, y + 17, w + 2, h + 2);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImage(image, x, y + 18, w, h, 0, 0, image.getWidth(),
                image.getHeight());
    // Steps at least 96 pixels, even for a tiny image, to give its caption some room.
    x += juce::jmax(w, 80) + 16;
    rowHeight = juce::jmax(rowHeight, h + 18);
  }
  // Keeps the full width and cuts the unused height 16 pixels below the last row.
  return sheet.getClippedImage({0, 0, width, y + rowHeight + 16});
}

/** Components placed in rows with a caption over each row, on the dark grey. */

bool writePanelSheets(gui::EditorTestProcessor &, QorlEditorInterface &,
                      const juce::File &folder) {
  // The results are joined with &=, so the remaining sheets are still painted after one could not
  // be written.
  bool written = writePng(sheet::paintPanelImages(),
                          folder.getChildFile("panel-images.png"));
  written &= writePng(sheet::paintKnobStrips(),
                      folder.getChildFile("panel-knob-strips.png"));
  // The slot sheets need the preset manager: a rig of their own, under a
  // temporary HOME.
  gui::PresetEditorRig rig;
  // The three sheets from here on share one rig. The modulation connection and the sub preset that
  // paintSlotSheet makes are not removed before the next two run.
  written &= writePng(sheet::paintSlotSheet(rig),
                      folder.getChildFile("panel-slot.png"));
  written &= writePng(sheet::paintKnobSheet(*rig.editor),
                      folder.getChildFile("panel-knobs.png"));
  written &= writePng(sheet::paintButtonSheet(rig),
                      folder.getChildFile("panel-buttons.png"));
  return written;
}
