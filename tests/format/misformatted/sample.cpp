// Misformatted on purpose: the format check must fail on this file.
int  Sum( int a,int b ){return a+b;}
