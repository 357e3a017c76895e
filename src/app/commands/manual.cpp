/*
 * Writes the roff manual page from the same Command declarations that drive the command line.
 * manualPage prints a fixed header and description. For each command it prints a subsection with
 * the usage line, summary, description, one tagged paragraph per option, and whatever the
 * command's moreHelp writes. Fixed sections for exit status, environment, files and examples
 * follow. Every text taken from the declarations passes through roff() first, so it cannot be read
 * as a roff request or escape.
 */
#include "app/commands/manual.h"

#include <QTextStream>

namespace fretlore::cli {

namespace {

// Text as roff prints it: backslashes escaped, hyphens as minus signs (so they can be searched and
// copied), and no line that starts with a control character.
QString roff(const QString& text)
{
    // Escaping happens before the split so that the "\&" added below is not escaped in turn. For
    // example, a line ".5 beats" becomes "\&.5 beats", which roff prints instead of taking it as a
    // request.
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\e");
        else if (c == QLatin1Char('-'))
            out += QStringLiteral("\\-");
        else
            out += c;
    }
    QStringList lines = out.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\'')))
            line.prepend(QStringLiteral("\\&"));
    return lines.join(QLatin1Char('\n'));
}

QString roff(std::string_view text) { return roff(toQString(text)); }

QString optionUsage(const Option& option)
{
    // The name is in bold, and a value name in italics follows only for an option that takes a
    // value. "--a4" with "HZ" gives "\fB\-\-a4\fR \fIHZ\fR".
    QString usage = QStringLiteral("\\fB%1\\fR").arg(roff(option.name));
    if (!option.isFlag())
        usage += QStringLiteral(" \\fI%1\\fR").arg(roff(option.value));
    return usage;
}

// Lines of free text as paragraphs: blank lines part them, indented lines keep their line breaks.
void writeText(QTextStream& out, const QString& text)
{
    // literal records whether a no-fill (.nf) block is open. A blank line closes such a block and
    // emits .sp. An indented line opens a block, and an unindented line closes one. For example,
    // "a", "  b", "  c", "d" become a, .nf, b, c, .fi, d.
    bool literal = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const bool indented = line.startsWith(QLatin1Char(' '));
        if (line.trimmed().isEmpty()) {
            if (literal)
                out << ".fi\n";
            literal = false;
            out << ".sp\n";
            continue;
        }
        if (indented && !literal) {
            out << ".nf\n";
            literal = true;
        } else if (!indented && literal) {
            out << ".fi\n";
            literal = false;
        }
        out << roff(line) << "\n";
    }
    // Closes a block still open at the end, so the next command's text is filled again.
    if (literal)
        out << ".fi\n";
}

} // namespace

QString manualPage(const std::vector<Command>& commands, const QString& version)
{
    QString page;
    QTextStream out(&page);
    // The version goes through roff() like every other declared text, so a hyphen in it becomes
    // "\-".
    out << ".\\\" The manual page of fretlore, written from its command declarations.\n"
        << ".TH FRETLORE 1 \"\" \"Fretlore " << roff(version) << "\" \"User Commands\"\n"
        << ".SH NAME\n"
        << "fretlore \\- fretboard reference and practice tool for guitar and bass\n"
        << ".SH SYNOPSIS\n"
        << ".B fretlore\n"
        << ".br\n"
        << ".B fretlore\n"
        << ".I COMMAND\n"
        << "[\\fIARGUMENTS\\fR] [\\fIOPTIONS\\fR]\n"
        << ".br\n"
        << ".B fretlore\n"
        << "[\\fICOMMAND\\fR] \\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n"
        << ".SH DESCRIPTION\n"
        << "Without arguments \\fBfretlore\\fR opens its window: a fretboard of a guitar (six or seven strings) or "
           "a bass (four or five strings) that shows, for any root, the voicings of a chord, the notes of a scale or "
           "an arpeggio, or notes picked with the mouse; it names chords and scales from notes drawn on it, plays "
           "what it shows with a built\\-in synthesizer or on a MIDI device, and keeps and saves pictures of the "
           "fretboard. Press F1 in the window for its help.\n"
        << ".PP\n"
        << "With a command word as its first argument it runs that command without a window, prints to standard "
           "output and exits. The commands call the same functions as the window.\n"
        << ".PP\n"
        << "Options may come anywhere after the command word, as \\fB\\-\\-opt value\\fR or "
           "\\fB\\-\\-opt=value\\fR; \\fB\\-\\-\\fR ends the options. Notes are written \\(lq#C\\(rq or "
           "\\(lqC#\\(rq, \\(lqbB\\(rq or \\(lqBb\\(rq. A tuning is seven comma\\-separated entries, the highest "
           "string first, \\(lqx\\(rq for an absent string, e.g. \\fBE,B,G,D,A,D,x\\fR, or a row of the tuning "
           "catalogue as \\fBrow:\\fR\\fIN\\fR.\n"
        << ".SH COMMANDS\n";
    for (const Command& command : commands) {
        // The usage line is quoted as the .SS argument so that its spaces keep it as one heading.
        out << ".SS \"" << roff(usageLine(command)) << "\"\n";
        out << roff(command.summary) << "\n";
        if (!command.description.empty()) {
            out << ".PP\n";
            writeText(out, toQString(command.description));
        }
        for (const Option& option : command.options)
            out << ".TP\n" << optionUsage(option) << "\n" << roff(option.help) << "\n";
        // moreHelp writes into a string so its text can be trimmed and skipped when empty. The
        // flush moves the stream's buffered text into the string before it is read.
        if (command.moreHelp) {
            QString more;
            QTextStream moreOut(&more);
            command.moreHelp(moreOut);
            moreOut.flush();
            if (!more.trimmed().isEmpty()) {
                out << ".PP\n";
                writeText(out, more.trimmed());
            }
        }
    }
    // Fixed sections that no command declaration supplies.
    out << ".SH EXIT STATUS\n"
        << ".TP\n.B 0\nSuccess.\n"
        << ".TP\n.B 1\nA failure at run time: a file that cannot be written, no MIDI output.\n"
        << ".TP\n.B 2\nA bad command line or an unknown name (chord type, scale, note, tuning). The error is one "
           "line on standard error that begins with \\(lqfretlore: \\(rq.\n"
        << ".SH ENVIRONMENT\n"
        << ".TP\n.B FRETLORE_CONFIG_DIR\nThe folder of the settings file and the help file, in place of "
           "\\fI$XDG_CONFIG_HOME/fretlore\\fR.\n"
        << ".TP\n.B FRETLORE_AUDIO_DRIVER\nThe audio driver of the built\\-in synthesizer (for example "
           "\\fBalsa\\fR); by default the first that opens.\n"
        << ".SH FILES\n"
        << ".TP\n.I $XDG_CONFIG_HOME/fretlore/fretlore.ini\nThe choices of the Options page, kept between runs.\n"
        << ".TP\n.I $XDG_CONFIG_HOME/fretlore/Fretlore.html\nThe help pages, written on the first request for help.\n"
        << ".TP\n.I $XDG_CONFIG_HOME/fretlore/practice.ini\nThe answers given in the practice window's drills, right and "
           "wrong, per drill, fretboard and place; a damaged file is moved aside as \\fIpractice.ini.bad\\fR.\n"
        << ".SH EXAMPLES\n"
        << ".nf\n"
        << "fretlore spell 1,3,5,b7 G\n"
        << "fretlore voicings Tm7 A\n"
        << "fretlore render \\-\\-scale \"minor Pentatonic\" \\-\\-root A \\-o a\\-minor.png\n"
        << "fretlore diagram Tmaj C \\-o c.svg\n"
        << "fretlore sheet C G Am F \"Em7@0 2 2 0 3 0\" \\-\\-title Song \\-o song.pdf\n"
        << "fretlore play \\-\\-wav chord.wav \"C4,50,E4,G4;150\"\n"
        << "fretlore quiz name\\-note \\-\\-seed 7\n"
        << ".fi\n";
    // Flushes the stream so all buffered text is in page before it is returned.
    out.flush();
    return page;
}

} // namespace fretlore::cli
