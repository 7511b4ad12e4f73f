// The headless console: scripted keys, an instant frame wait, the grid kept in memory.
