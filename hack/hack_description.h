// The hack's settings description, the XML file the screen-saver daemon's
// settings program reads to offer the hack's options: a slider for each
// number, a list for each choice and a check box for each switch that the
// settings' table marks as the hack's, with the table's labels, ranges and
// defaults. The build writes it with orvane-hack-xml and installs what it wrote.
#pragma once

#include <string>

// The whole file.
std::string HackDescription();
