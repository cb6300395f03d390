// Entry point of the player; filled in by the runtime.
int main() {
  return 0;
}
