#pragma once

// Makes Qt load plugins from its own plugin folder alone (where the system installed Qt), never
// from the program's folder, which is the notes folder, nor from QT_PLUGIN_PATH's folders.
// Called first, before the application object is made.
void loadPluginsFromQtOnly();
