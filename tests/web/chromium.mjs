// Debian's Chromium, headless, as the page's tests and measurements drive it.
import { chromium } from 'playwright-core';

export const ChromiumPath = '/usr/bin/chromium';

export function launchChromium() {
  // The sandbox cannot start as root; everyone else keeps it.
  const root = typeof process.getuid === 'function' && process.getuid() === 0;
  return chromium.launch({
    executablePath: ChromiumPath,
    headless: true,
    chromiumSandbox: !root,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// The page's address with the given test hooks.
export function pageAddress(base, hooks) {
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries(hooks)) {
    if (value !== undefined) query.set(name, String(value));
  }
  return `${base}?${query}`;
}
