/*
 * Fills a CommandLine from argv in one pass from left to right, then checks that the options given
 * go together. Single words are judged inside the loop; combinations wait until it ends, so the
 * order of the options does not matter. The first problem stops the parse with one line in error,
 * and words that are quoted there go through QuoteForError. The usage text is kept beside the
 * parser because it states the same options, ranges and defaults.
 */
#include "app/command_line.h"

#include <charconv>
#include <string_view>

#include "platform/printable.h"

// One string, joined by the compiler from adjacent literals, so each line needs its own \n. The
// scale range, the default of 3 and the allowed combinations are written out by hand here: a
// change to the checks in ParseCommandLine or to the defaults in CommandLine has to be repeated in
// this text.
const char kUsage[] =
    "usage: starbreak [--scale N] [--fullscreen] [--view integer|fit] [--data-dir DIR]\n"
    "                 [--pack FILE] [--mute] [--statdump FILE] [--record FILE]\n"
    "       starbreak --replay FILE [--scale N] [--fullscreen] [--view integer|fit]\n"
    "                 [--pack FILE] [--mute] [--statdump FILE]\n"
    "       starbreak --headless --script FILE [--screenshots DIR] [--statdump FILE]\n"
    "                 [--audio-out FILE] [--record FILE]\n"
    "       starbreak --headless --replay FILE [--screenshots DIR] [--statdump FILE]\n"
    "                 [--audio-out FILE]\n"
    "\n"
    "  --scale N         window size as a whole multiple of 320 x 240 (1 to 16; default:\n"
    "                    the size the window had at the last exit, else 3)\n"
    "  --fullscreen      start in fullscreen (F11 or Alt+Enter toggles it)\n"
    "  --view MODE       integer: whole multiples with black bars (the default); fit: the\n"
    "                    largest 4:3 view the window holds, sharp-scaled (F10 toggles it)\n"
    "  --data-dir DIR    keep settings and high scores in DIR\n"
    "                    (default $XDG_DATA_HOME/starbreak; headless: a temporary folder)\n"
    "  --pack FILE       use the pictures and sounds of another resource pack\n"
    "  --mute            no sound\n"
    "  --headless        run without a window, driven by --script (see docs/headless-scripts.md)\n"
    "  --screenshots DIR where the script's screenshots go (default: the current directory)\n"
    "  --statdump FILE   at exit, write the end state as 'name value' lines (window or\n"
    "                    headless alike)\n"
    "  --audio-out FILE  write what the run played as a 22050 Hz stereo WAVE file\n"
    "  --record FILE     record the run into FILE, a demo (see docs/demos.md)\n"
    "  --replay FILE     replay a demo from the saved state it started with: in the window at\n"
    "                    its pace (Escape or closing the window stops it), or headless as fast\n"
    "                    as it goes (its F12 screenshots go to --screenshots)\n"
    "  --help, --version\n"
    "\n"
    "controls (the view is the handheld turned on its side):\n"
    "  mouse / touch           stylus: tap to shoot and to press buttons\n"
    "  Right arrow or D        Up (scrolls the view)    Left arrow or A   Down\n"
    "  Up arrow or W           Left                     Down arrow or S   Right\n"
    "  Enter or Space          Action; on the title: a tap (on to the menu)\n"
    "  1 2 3 4                 application buttons; R or right mouse button = 3 (reload)\n"
    "  Escape or P             in a game: pause; on the pause panel: resume\n"
    "  Tab, Shift+Tab, arrows  on screens with buttons: move the focus (a ring); Enter or\n"
    "                          Space presses the focused button, Left / Right step a slider\n"
    "  Escape                  back: CANCEL, OK or Resume, where a screen has a way back\n"
    "  M                       all sound off / on (on the name entry M types)\n"
    "  F11 or Alt+Enter        fullscreen on / off\n"
    "  F10                     view mode: integer / fit\n"
    "  F12                     save a screenshot in $XDG_PICTURES_DIR (else ~/Pictures)\n"
    "  gamepad                 left stick moves a pointer, A = the stylus there; D-pad as\n"
    "                          the arrows and moves the focus, A presses it while the pointer\n"
    "                          is away; X Y B Back = buttons 1 2 3 4; Start = pause / resume\n"
    "  a game pauses when the window loses the focus\n";

namespace {
// How much of an offending word an error line quotes.
constexpr size_t kQuoteChars = 40;
}  // namespace

std::string QuoteForError(std::string_view text) {
    // Appended rather than "'" + ...: GCC 12's -Wrestrict misfires on that form at -O2.
    std::string quoted = "'";
    // The quote character is passed along so that a quote inside the text is escaped too and
    // cannot be taken for the closing one.
    quoted += platform::Escaped(text, '\'', kQuoteChars);
    quoted += '\'';
    return quoted;
}

// Only the fields of options that are named get written; the others keep what the caller put
// there. After false, options may be partly filled, since the words before the bad one have
// already been stored. An option given twice is no error: with --scale 2 --scale 4 the later
// value, 4, stands.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& options, std::string& error) {
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the word after the option and moves i onto it, so the loop does not read it again
        // as an option. The word is taken whatever it looks like: --pack --mute makes "--mute" the
        // pack's name and leaves the sound on. When the option is the last word, out stays
        // untouched and the error names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // The loop goes on after --help and --version, so an unknown option later on the line
        // still fails.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--scale") {
            std::string text;
            if (!value(text)) return false;
            int scale = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), scale);
            // from_chars stops at the first character that is no digit, so end has to be compared
            // with the end of the text: "3x" yields 3 but stops at the x and is refused. An empty
            // text or a number too large for int sets ec, while "0" and "17" parse well and fail
            // on the range. A leading space or plus sign is refused too.
            if (ec != std::errc() || end != text.data() + text.size() || scale < 1 || scale > 16) {
                error = "--scale wants a whole number from 1 to 16, not " + QuoteForError(text);
                return false;
            }
            options.scale = scale;
            // Tells --scale 3 from no --scale at all, as both leave scale at 3.
            options.scaleGiven = true;
        } else if (arg == "--view") {
            std::string text;
            if (!value(text)) return false;
            if (text != "integer" && text != "fit") {
                error = "--view wants integer or fit, not " + QuoteForError(text);
                return false;
            }
            // Only two words get past the check above, so whatever is not "fit" is "integer" here.
            options.view = text == "fit" ? platform::ViewMode::Fit : platform::ViewMode::Integer;
            options.viewGiven = true;
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) return false;
        } else if (arg == "--pack") {
            if (!value(options.pack)) return false;
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--screenshots") {
            if (!value(options.screenshots)) return false;
        } else if (arg == "--statdump") {
            if (!value(options.statdump)) return false;
        } else if (arg == "--audio-out") {
            if (!value(options.audioOut)) return false;
        } else if (arg == "--record") {
            if (!value(options.record)) return false;
        } else if (arg == "--replay") {
            if (!value(options.replay)) return false;
        } else {
            // Words without dashes end up here as well: the program takes no bare file names.
            error = "unknown option " + QuoteForError(arg);
            return false;
        }
    }
    // Help and version skip the checks of combinations, so --headless --help succeeds although
    // --headless alone would not.
    if (options.help || options.version) return true;
    // An option counts as given when its string is not empty. A demo brings its own input and its
    // own saved state, which would clash with a script or with a data folder the user chose.
    if (!options.replay.empty() &&
        (!options.script.empty() || !options.record.empty() || !options.dataDir.empty())) {
        error = "--replay plays the demo alone: not with --script, --record or --data-dir";
        return false;
    }
    // Without a window the input has to come from a file. Both files together were refused above,
    // so a headless run that gets past this check has exactly one of them.
    if (options.headless && options.script.empty() && options.replay.empty()) {
        error = "--headless needs --script FILE or --replay FILE";
        return false;
    }
    // --statdump and --record are missing from this list because they work with a window too.
    // --replay is as well, but --screenshots stays refused for a windowed replay.
    if (!options.headless &&
        (!options.script.empty() || !options.screenshots.empty() || !options.audioOut.empty())) {
        error = "--script, --screenshots and --audio-out need --headless";
        return false;
    }
    return true;
}
