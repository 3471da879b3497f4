// The game program: starts the engine and plays the installed game.
int main() { return 0; }
