/*
 * Writes held lines back one by one, in the order appended.
 */
#include "plugin/CarriedLines.h"

#include "gui/files/TextWriter.h"

void CarriedLines::write(gui::files::TextWriter& stream) const
{
    for (const QString& line : held)
        stream.WriteLine(line);
}
