#pragma once

#include <QString>

namespace Win {

// The folder HostProgramFolder() gives for an executable in executableFolder: that folder with
// "/" when it is writable, else the user's configuration folder for the host (created). An
// installed host (its data folder share/halvern beside its bin folder) always takes the user's
// configuration folder.
QString HostFolderFor(const QString &executableFolder);

} // namespace Win
