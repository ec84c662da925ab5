#include "plugin/CarriedLines.h"

#include "gui/TextWriter.h"

void CarriedLines::write(gui::TextWriter& stream) const
{
    for (const QString& line : held)
        stream.WriteLine(line);
}
