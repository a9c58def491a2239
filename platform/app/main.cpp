// Entry point of the throng program; the front-ends come later.
int main() { return 0; }
