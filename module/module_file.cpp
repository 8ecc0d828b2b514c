// The module file is made of the game's libraries; the plug-in folder brings its entry points and tables.
