#pragma once

class QCoreApplication;
class QString;

// Makes Qt's own texts (the text box's context menu, the message box's button) speak the
// user's language: loads Qt's translation for the system locale from folder and installs it in
// app. The diary's own words are French and never go through it. Answers whether a translation
// was installed; when none is found for the locale, Qt keeps its English texts.
bool loadQtTranslations(QCoreApplication &app, const QString &folder);
